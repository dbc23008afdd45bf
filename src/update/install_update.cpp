#include "update/install_update.h"

#include <sys/stat.h>

#include <optional>

#include "util/utf8.h"
#include "net/client.h"
#include "net/text.h"
#include "platform/remove_tree.h"
#include "update/checksum_file.h"
#include "update/download_url.h"
#include "update/fetch_error_text.h"
#include "update/installer_file.h"
#include "update/launch_installer.h"
#include "util/os_error.h"
#include "util/uuid.h"

namespace update {

namespace {

constexpr char kNoFileName[] = "That download address doesn't name a file.";
// Only its owner may look into the update folder or swap the installer.
constexpr mode_t kPrivateFolder = 0700;
// The verified installer becomes runnable by its owner (and root) only.
constexpr mode_t kRunnableInstaller = 0700;

// The installer's name from its address, or the sentence why there is none
// that may be saved and run.
util::Result<std::string> installer_name(const WebUrl& url) {
    std::string name = last_path_segment(url);
    if (name.empty()) return util::fail(kNoFileName);
    if (!util::ascii_lowercase(name).ends_with("." + std::string(kInstallerExtension)))
        return util::fail("That download isn't an installer for this computer (expected a ." +
                          std::string(kInstallerExtension) + " file).");
    if (name.find_first_of("\\/") != std::string::npos || name.starts_with('.')) return util::fail(kNoFileName);
    return name;
}

util::Result<std::string> fetch_checksum_file(const net::Client& client, const std::string& url,
                                              const RedirectRule& rule) {
    std::uint16_t status = 0;
    std::string reason;
    std::string body;
    const net::HeadSink on_head = [&](const net::Head& head) {
        status = head.status;
        reason = head.reason;
        return status < 400 || status > 599;
    };
    const net::PieceSink on_piece = [&](std::string_view piece) {
        body.append(piece);
        return true;
    };
    const std::string prefix = "Couldn't get the update's checksum: ";
    if (auto failure = get_following(client, url, rule, on_head, on_piece))
        return util::fail(prefix + fetch_error_text(*failure));
    if (status >= 400 && status <= 599) return util::fail(prefix + status_error_text(status, reason, url));
    return util::lossy_utf8(body);
}

// Saves the installer at `path` as it arrives: its digest, or the sentence
// that ended the download.
util::Result<std::string> download_installer(const net::Client& client, const std::string& url,
                                             const RedirectRule& rule, const std::filesystem::path& path,
                                             const UpdateLimits& limits) {
    std::uint16_t status = 0;
    std::optional<InstallerFile> file;
    std::optional<std::string> ended;  // why we stopped reading
    std::uint64_t total = 0;
    const net::HeadSink on_head = [&](const net::Head& head) {
        status = head.status;
        if (status < 200 || status > 299) return false;
        auto created = InstallerFile::create(path);
        if (!created) {
            ended = "Couldn't save the update: " + created.error();
            return false;
        }
        file.emplace(std::move(*created));
        return true;
    };
    const net::PieceSink on_piece = [&](std::string_view piece) {
        total += piece.size();
        if (total > limits.max_installer_bytes) {
            ended = "The download is far larger than an installer should be.";
            return false;
        }
        if (auto written = file->write(piece); !written) {
            ended = "Couldn't save the update: " + written.error();
            return false;
        }
        return true;
    };
    const auto failure = get_following(client, url, rule, on_head, on_piece);
    if (ended) return util::fail(*ended);
    if (failure) {
        if (failure->kind == FetchFailure::Kind::Body)
            return util::fail("The download stopped: " + fetch_error_text(*failure));
        return util::fail("Couldn't download the update: " + fetch_error_text(*failure));
    }
    if (!file) return util::fail("Couldn't download the update (status " + std::to_string(status) + ").");
    auto digest = file->finish();
    if (!digest) return util::fail("Couldn't save the update: " + digest.error());
    return digest;
}

}  // namespace

util::Result<std::filesystem::path> make_update_folder(const std::filesystem::path& temp_dir) {
    std::error_code ec;
    std::filesystem::create_directories(temp_dir, ec);
    if (ec) return util::fail(util::os_error_text(ec));
    auto folder = temp_dir / ("torvena-update-" + util::new_uuid_v4());
    // mkdir fails on anything already there, a planted link included.
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0) return util::fail(util::last_os_error());
    return folder;
}

util::Result<void> install_update(const platform::Platform& platform, const std::string& url,
                                  const std::string& sha256_url, const UpdateLimits& limits) {
    auto installer = check_download_url(url, platform.download_host);
    if (!installer) return std::move(installer).take_error();
    auto name = installer_name(*installer);
    if (!name) return std::move(name).take_error();
    auto checksum = check_download_url(sha256_url, platform.download_host);
    if (!checksum) return std::move(checksum).take_error();

    net::ClientBuilder builder = net::with_user_agent(net::ClientBuilder{});
    builder.roots = platform.public_roots;
    auto client = builder.build();
    if (!client) return util::fail("builder error");
    const RedirectRule rule = update_redirect_policy(platform.download_host);

    // Only addresses that passed the checks are fetched, in the form they were checked in.
    auto checksum_text = fetch_checksum_file(*client, checksum->text, rule);
    if (!checksum_text) return std::move(checksum_text).take_error();
    const auto expected = parse_checksum_file(*checksum_text, *name);
    if (!expected) return util::fail("The update's checksum file is not in a form the manager understands.");

    auto folder = make_update_folder(platform.temp_dir);
    if (!folder) return util::fail("Couldn't make a folder for the update: " + folder.error());
    const auto path = *folder / *name;
    auto digest = download_installer(*client, installer->text, rule, path, limits);
    if (!digest) return std::move(digest).take_error();
    if (*digest != *expected) {
        (void)platform::remove_tree(*folder);  // nothing is left that could be run by mistake
        return util::fail("The download didn't match its checksum, so it wasn't installed. Try again.");
    }
    if (::chmod(path.c_str(), kRunnableInstaller) != 0)
        return util::fail("Couldn't start the installer: " + util::last_os_error());
    return launch_installer(platform, path);
}

}  // namespace update
