/*
 * Checks how a settings file on disk becomes a LocalConfig or a ConfigError. The fixture makes a
 * temporary directory the recorder's data folder; read() writes YAML there as config.yml and reads
 * it back, and expected values start from the defaults of the same platform. One table covers
 * accepted input, two cover refusals with their positions and texts, and the last test covers a
 * file that is absent or can't be read. Two of the tests also check that load_local_config falls
 * back to the defaults.
 */
#include "local/local_config.h"

#include <gtest/gtest.h>

#include "local/yaml_document.h"
#include "support/temp_dir.h"

namespace local {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

class LocalConfigFile : public ::testing::Test {
protected:
    LocalConfigFile() {
        // Both config.yml and the default log path are derived from this folder, so it must be set
        // before either is asked for.
        platform.recorder_data_dir = dir.path();
        platform.manager_socket = "/run/test/manager.sock";
    }
    // Each call writes to the same path, so the cases of a table replace one another and run in
    // sequence within one directory.
    std::variant<LocalConfig, ConfigError> read(const std::string& yaml) {
        write_file(local_config_path(platform), yaml);
        return read_local_config(local_config_path(platform), platform);
    }
    LocalConfig defaults() const { return default_local_config(platform); }

    TempDir dir;
    platform::Platform platform;
};

TEST_F(LocalConfigFile, DefaultsComeFromThePlatform) {
    EXPECT_EQ(defaults().manager_socket, std::filesystem::path("/run/test/manager.sock"));
    EXPECT_EQ(defaults().log_file, dir / "torvena.log");
    EXPECT_EQ(defaults().api_port, 9997);
    EXPECT_TRUE(defaults().api_tls);
}

// Case matters differently per setting: apiEncryption is lowered before it is compared, so Off and
// NO turn TLS off, while managerSocket is reset only by the exact word off, and OFF becomes a
// relative path. A repeated key keeps its first value, so false followed by true leaves TLS off.
TEST_F(LocalConfigFile, SettingsAreTypedByOurRules) {
    struct Case {
        const char* yaml;
        // Applied to a fresh copy of the defaults, so each row also proves that no other setting
        // moved.
        void (*change)(LocalConfig&);  // what differs from the defaults
    };
    // The port is the text after the last colon: host:+80 leaves +80, the sign is dropped and 80
    // remains, and '::1' gives 1. 70000 passes 65535 and -5 isn't all digits, so both keep the
    // default 9997. A bare 8443 is typed as a number and ignored; quotes or !!str make it text and
    // it counts. An alias takes the type of its target, so *a works as text while *l is a list and
    // changes nothing.
    const Case cases[] = {
        {"", [](LocalConfig&) {}},
        {"# only a comment\n", [](LocalConfig&) {}},
        {"~\n", [](LocalConfig&) {}},
        {"apiAddress: 0.0.0.0:8443\n", [](LocalConfig& c) { c.api_port = 8443; }},
        {"apiAddress: '8443'\n", [](LocalConfig& c) { c.api_port = 8443; }},
        {"apiAddress: '[::]:8443'\n", [](LocalConfig& c) { c.api_port = 8443; }},
        {"apiAddress: host:+80\n", [](LocalConfig& c) { c.api_port = 80; }},
        {"apiAddress: host:0\n", [](LocalConfig& c) { c.api_port = 0; }},
        {"apiAddress: '::1'\n", [](LocalConfig& c) { c.api_port = 1; }},
        {"apiAddress: 'host:'\n", [](LocalConfig&) {}},
        {"apiAddress: host:70000\n", [](LocalConfig&) {}},
        {"apiAddress: host:-5\n", [](LocalConfig&) {}},
        {"apiAddress: host:80x\n", [](LocalConfig&) {}},
        {"apiAddress: 8443\n", [](LocalConfig&) {}},  // a number, not text
        {"apiEncryption: Off\n", [](LocalConfig& c) { c.api_tls = false; }},
        {"apiEncryption: NO\n", [](LocalConfig& c) { c.api_tls = false; }},
        {"apiEncryption: false\n", [](LocalConfig& c) { c.api_tls = false; }},
        {"apiEncryption: maybe\n", [](LocalConfig&) {}},
        {"apiEncryption: 0\n", [](LocalConfig&) {}},
        {"apiEncryption: null\n", [](LocalConfig&) {}},
        {"apiEncryption: false\napiEncryption: true\n", [](LocalConfig& c) { c.api_tls = false; }},
        {"managerSocket: off\n", [](LocalConfig& c) { c.manager_socket.reset(); }},
        {"managerSocket: OFF\n", [](LocalConfig& c) { c.manager_socket = "OFF"; }},
        {"managerSocket: NULL\n", [](LocalConfig& c) { c.manager_socket = "NULL"; }},
        {"managerSocket: ''\n", [](LocalConfig&) {}},
        {"managerSocket: false\n", [](LocalConfig&) {}},
        {"managerSocket:\nlogFile: /x.log\n", [](LocalConfig& c) { c.log_file = "/x.log"; }},
        {"managerSocket: /tmp/r.sock\n", [](LocalConfig& c) { c.manager_socket = "/tmp/r.sock"; }},
        {"logFile: /var/log/t.log\n", [](LocalConfig& c) { c.log_file = "/var/log/t.log"; }},
        {"logFile: \"\"\n", [](LocalConfig&) {}},
        {"ApiAddress: host:1\nmanagersocket: off\n", [](LocalConfig&) {}},
        {"other: [1, 2]\napiAddress: host:81\n", [](LocalConfig& c) { c.api_port = 81; }},
        {"apiAddress: host:82\n---\nanything: else\n", [](LocalConfig& c) { c.api_port = 82; }},
        {"address: &a host:83\napiAddress: *a\n", [](LocalConfig& c) { c.api_port = 83; }},
        {"list: &l [host:84]\napiAddress: *l\n", [](LocalConfig&) {}},
        {"apiAddress: !!str 8443\n", [](LocalConfig& c) { c.api_port = 8443; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        auto got = read(c.yaml);
        // Stops the test here, because std::get below would throw on the wrong alternative. The
        // streamed error text is evaluated only when the assertion fails.
        ASSERT_TRUE(std::holds_alternative<LocalConfig>(got)) << std::get<ConfigError>(got).text;
        LocalConfig expected = defaults();
        c.change(expected);
        EXPECT_EQ(std::get<LocalConfig>(got), expected);
    }
}

TEST_F(LocalConfigFile, DamagedFilesSayWhy) {
    struct Case {
        std::string yaml;
        ConfigError::Kind kind;
        // Compared as a prefix, so rows that end after the position leave the rest of the message
        // open, and an empty one accepts whatever text there is.
        std::string text_start;
    };
    // Null is refused because only an empty value, ~ and null count as null; it is a plain word at
    // the root, not a mapping. Positions count from 1: in "logFile: a: b" the second colon is the
    // 11th character, hence column 11. Mistakes after --- fail the file although its first
    // document is fine.
    const Case cases[] = {
        {"- apiAddress\n", ConfigError::Kind::Invalid, "the file should be a list of settings (key: value)"},
        {"word\n", ConfigError::Kind::Invalid, "the file should be a list of settings (key: value)"},
        {"Null\n", ConfigError::Kind::Invalid, "the file should be a list of settings (key: value)"},
        {"logFile: a: b\n", ConfigError::Kind::Invalid, "line 1, column 11: mapping values are not allowed"},
        {",", ConfigError::Kind::Invalid, "line 1, column 1: "},
        {"apiAddress: 0.0.0.0:8443\n---\n,\n", ConfigError::Kind::Invalid, "line 3, column 1: "},
        {"apiAddress: *nowhere\n", ConfigError::Kind::Invalid, "line 1, column 13: "},
        {"logFile: x\x01y\n", ConfigError::Kind::Invalid, "line 1, column 11: "},
        {"apiAddress: host:1\n---\nkey: [unclosed\n", ConfigError::Kind::Invalid, "line 4, column 1: "},
        {"\xff\xfe" "a\0:\0 \0b\0", ConfigError::Kind::Unreadable, ""},  // UTF-16
        {"logFile: caf\xe9\n", ConfigError::Kind::Unreadable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        auto got = read(c.yaml);
        ASSERT_TRUE(std::holds_alternative<ConfigError>(got));
        const ConfigError& error = std::get<ConfigError>(got);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.text.substr(0, c.text_start.size()), c.text_start) << error.text;
        // The ordinary road hides every problem behind the defaults.
        EXPECT_EQ(load_local_config(platform), defaults());
    }
}

TEST_F(LocalConfigFile, FilesTooLargeOrNestedTooDeepAreRefusedAtTheirPlace) {
    // The mapping itself is the first level, so only levels - 1 brackets are added.
    const auto nested = [](int levels) { return "a: " + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "\n"; };
    std::string block_nesting;  // "k0:\n k1:\n  k2:\n..." as far as 400 KB go
    for (int level = 0; block_nesting.size() < 400'000; ++level)
        block_nesting += std::string(level, ' ') + "k" + std::to_string(level) + ":\n";
    std::string many_tags;
    for (int i = 0; i < 1000; ++i) many_tags += "%TAG !t" + std::to_string(i) + "! tag:x:\n";
    many_tags += "---\n- !t999!a x\n";
    std::string past_limit = "apiAddress: host:1\n";
    while (past_limit.size() <= kMaxYamlBytes) past_limit += "# " + std::string(97, 'x') + "\n";

    const std::pair<std::string, std::string> cases[] = {
        {"a: " + std::string(400'000, '['), "line 1, column 67: the settings are nested more than 64 levels deep"},
        {"apiAddress: host:1\n---\n" + nested(65), "line 3, column 67: the settings are nested more than 64 levels deep"},
        {block_nesting, "line 65, column 65: the settings are nested more than 64 levels deep"},
        {past_limit, "line 10487, column 58: the file goes on past 1 MiB, more than settings take"},
        {many_tags, "line 65, column 1: more than 64 %TAG directives"},
    };
    for (const auto& [yaml, text] : cases) {
        auto got = read(yaml);
        ASSERT_TRUE(std::holds_alternative<ConfigError>(got)) << text;
        EXPECT_EQ(std::get<ConfigError>(got).kind, ConfigError::Kind::Invalid);
        EXPECT_EQ(std::get<ConfigError>(got).text, text);
    }
    // As deep as settings may go is read as usual.
    auto deepest = read(nested(64) + "apiAddress: host:85\n");
    // 64 levels is the last depth accepted, and the setting after the nested value is still
    // applied.
    ASSERT_TRUE(std::holds_alternative<LocalConfig>(deepest)) << std::get<ConfigError>(deepest).text;
    EXPECT_EQ(std::get<LocalConfig>(deepest).api_port, 85);
}

TEST_F(LocalConfigFile, MissingAndUnreadableFiles) {
    EXPECT_EQ(std::get<ConfigError>(read_local_config(dir / "config.yml", platform)).kind, ConfigError::Kind::Missing);
    EXPECT_EQ(load_local_config(platform), defaults());
    // A directory can be opened for reading, but reading from it fails, so this goes through the
    // read error and not the failed open.
    std::filesystem::create_directory(dir / "config.yml");  // exists, can't be read as a file
    EXPECT_EQ(std::get<ConfigError>(read_local_config(dir / "config.yml", platform)).kind,
              ConfigError::Kind::Unreadable);
}

}  // namespace
}  // namespace local
