#include "local/local_config.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <new>
#include <unordered_set>

#include "local/yaml_document.h"
#include "util/utf8.h"

namespace local {

namespace {

// A YAML value as our rules type it. The reader's own typing isn't used:
// it would take on, off, yes and no as booleans, and they are words here.
struct Scalar {
    enum class Kind { Text, Bool, Null, Number, Other };
    Kind kind = Kind::Other;
    std::string text;
    bool boolean = false;
};

bool is_one_of(std::string_view s, std::initializer_list<std::string_view> words) {
    for (auto w : words)
        if (s == w) return true;
    return false;
}

bool all_digits(std::string_view s, std::string_view digits) {
    if (s.empty()) return false;
    for (char c : s)
        if (digits.find(c) == std::string_view::npos) return false;
    return true;
}

bool is_number(std::string_view s) {
    constexpr std::string_view dec = "0123456789";
    if (s.starts_with("0x")) return all_digits(s.substr(2), "0123456789abcdefABCDEF");
    if (s.starts_with("0o")) return all_digits(s.substr(2), "01234567");
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    const std::size_t e = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, e);
    if (e != std::string_view::npos) {
        std::string_view exponent = s.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
        if (!all_digits(exponent, dec)) return false;
    }
    const std::size_t dot = mantissa.find('.');
    if (dot == std::string_view::npos) return all_digits(mantissa, dec);
    const std::string_view whole = mantissa.substr(0, dot), fraction = mantissa.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return false;
    return (whole.empty() || all_digits(whole, dec)) && (fraction.empty() || all_digits(fraction, dec));
}

Scalar classify(const YamlNode& node) {
    Scalar s;
    if (node.kind != YamlNode::Kind::Scalar) return s;
    s.text = node.text;
    s.kind = Scalar::Kind::Text;
    if (!node.plain) return s;  // quoted or explicitly tagged: text
    if (is_one_of(s.text, {"true", "True", "TRUE"})) {
        s.kind = Scalar::Kind::Bool;
        s.boolean = true;
    } else if (is_one_of(s.text, {"false", "False", "FALSE"})) {
        s.kind = Scalar::Kind::Bool;
    } else if (is_one_of(s.text, {"", "~", "null"})) {
        s.kind = Scalar::Kind::Null;
    } else if (is_number(s.text)) {
        s.kind = Scalar::Kind::Number;
    }
    return s;
}

// The port of an API address: the text after its last ':'.
std::optional<std::uint16_t> port_of(std::string_view address) {
    const std::size_t colon = address.rfind(':');
    std::string_view port = colon == std::string_view::npos ? address : address.substr(colon + 1);
    if (!port.empty() && port[0] == '+') port.remove_prefix(1);
    if (!all_digits(port, "0123456789")) return std::nullopt;
    unsigned value = 0;
    for (char c : port) {
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

void apply_setting(LocalConfig& config, const std::string& key, const Scalar& value) {
    using K = Scalar::Kind;
    if (key == "apiAddress") {
        if (value.kind != K::Text) return;
        if (auto port = port_of(value.text)) config.api_port = *port;
    } else if (key == "apiEncryption") {
        if (value.kind == K::Bool) {
            config.api_tls = value.boolean;
        } else if (value.kind == K::Text) {
            // Only the words that say "off" turn TLS off; anything unclear keeps it.
            config.api_tls = !is_one_of(util::ascii_lowercase(value.text), {"off", "no", "false"});
        } else {
            config.api_tls = true;
        }
    } else if (key == "managerSocket") {
        if (value.kind != K::Text || value.text.empty()) return;
        if (value.text == "off")
            config.manager_socket.reset();
        else
            config.manager_socket = std::filesystem::path(value.text);
    } else if (key == "logFile") {
        if (value.kind == K::Text && !value.text.empty()) config.log_file = value.text;
    }
}

// The whole file, or why it can't be had. No more than one byte past the
// reader's limit is read: that is enough to refuse a file too large.
std::variant<std::string, ConfigError> read_text(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ConfigError{ConfigError::Kind::Missing, {}};
        return ConfigError{ConfigError::Kind::Unreadable, {}};
    }
    std::string text;
    char buf[8192];
    ssize_t n;
    while (text.size() <= kMaxYamlBytes &&
           (n = ::read(fd, buf, std::min(sizeof buf, kMaxYamlBytes + 1 - text.size()))) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ConfigError{ConfigError::Kind::Unreadable, {}};
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A file cut at the limit may end inside a character: its size is what is wrong with it.
    if (text.size() <= kMaxYamlBytes && !util::is_valid_utf8(text)) return ConfigError{ConfigError::Kind::Unreadable, {}};
    return text;
}

}  // namespace

std::filesystem::path local_config_path(const platform::Platform& platform) {
    return platform.recorder_data_dir / "config.yml";
}

LocalConfig default_local_config(const platform::Platform& platform) {
    LocalConfig config;
    config.manager_socket = platform.manager_socket;
    config.log_file = platform.recorder_data_dir / "torvena.log";
    return config;
}

namespace {

std::variant<LocalConfig, ConfigError> read_settings(const std::filesystem::path& file,
                                                     const platform::Platform& platform) {
    auto read = read_text(file);
    if (auto* error = std::get_if<ConfigError>(&read)) return *error;
    const std::string& text = std::get<std::string>(read);

    // Every document is read, so a mistake in a later one fails the file too.
    auto document = read_yaml_document(text);
    if (!document) return ConfigError{ConfigError::Kind::Invalid, document.error()};

    LocalConfig config = default_local_config(platform);
    if (document->empty || classify(*document->root).kind == Scalar::Kind::Null) return config;
    if (document->root->kind != YamlNode::Kind::Mapping)
        return ConfigError{ConfigError::Kind::Invalid, "the file should be a list of settings (key: value)"};
    std::unordered_set<std::string_view> seen;
    for (const auto& [key_node, value] : document->entries) {
        if (key_node->kind != YamlNode::Kind::Scalar) continue;
        const std::string& key = key_node->text;
        if (!seen.insert(key).second) continue;  // the first one counts
        apply_setting(config, key, classify(*value));
    }
    return config;
}

}  // namespace

std::variant<LocalConfig, ConfigError> read_local_config(const std::filesystem::path& file,
                                                         const platform::Platform& platform) {
    // A settings file too large for the memory left is a damaged one, never a crash.
    try {
        return read_settings(file, platform);
    } catch (const std::bad_alloc&) {
        return ConfigError{ConfigError::Kind::Invalid, "the file is too large to read"};
    }
}

LocalConfig load_local_config(const platform::Platform& platform) {
    auto read = read_local_config(local_config_path(platform), platform);
    if (auto* config = std::get_if<LocalConfig>(&read)) return *config;
    return default_local_config(platform);
}

}  // namespace local
