/*
 * Runs a gnome-keyring daemon per session object on one private D-Bus session bus. The first
 * session starts that bus and points this process's DBUS_SESSION_BUS_ADDRESS at it, which is how
 * the libsecret calls find it. Each session then gives its daemon a home and runtime folder of its
 * own, hands it the password through a pipe and returns once the daemon owns the secrets name.
 * Sessions have to follow one another, because they all use that one name on the same bus.
 */
#include "support/keyring_session.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <libsecret/secret.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// Runs argv[0], looked up in this process's PATH, with `env` as its whole environment. A negative
// descriptor means /dev/null, and stderr is dropped. Answers -1 when the fork fails; a program
// that can't be executed shows up only as a child that exits with 127.
pid_t start(std::vector<std::string> argv, const std::vector<std::string>& env, int in_fd, int out_fd) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Gone with the test, even when it crashes before cleaning up.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // dup2 makes copies without close-on-exec, so pipe ends opened with O_CLOEXEC reach the
        // program only as descriptors 0 and 1.
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(in_fd >= 0 ? in_fd : devnull, 0);
        ::dup2(out_fd >= 0 ? out_fd : devnull, 1);
        ::dup2(devnull, 2);
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Waits up to 100 * 20 ms = 2 s for a clean end before killing, and reaps the child either way. A
// pid of 0 or -1 must not reach kill, which would signal the process group or every process it
// may.
void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status;
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

// Ends at a newline, at end of file, on an error or after 10 s without a byte, and answers what
// came so far, possibly nothing.
std::string read_line(int fd) {
    std::string line;
    pollfd pfd{fd, POLLIN, 0};
    char c;
    while (::poll(&pfd, 1, 10000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// A failed call counts as "not owned", so waiting for a name to go away also ends when the bus no
// longer answers.
bool name_has_owner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// The private session bus, started once per process and stopped at its exit.
class PrivateBus {
public:
    // The daemon prints its address to descriptor 1, the pipe. Our copy of the write end is closed
    // before reading, so a daemon that dies early gives end of file at once instead of a 10 s
    // wait.
    PrivateBus() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        pid_ = start({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, base_env(), -1, out[1]);
        ::close(out[1]);
        address_ = read_line(out[0]);
        ::close(out[0]);
        if (address_.empty()) throw std::runtime_error("the private session bus did not start");
        connection_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!connection_) throw std::runtime_error("could not connect to the private session bus");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() {
        g_object_unref(connection_);
        stop(pid_);
    }
    // Built on the first call; if the constructor throws, the next call tries again.
    static PrivateBus& get() {
        static PrivateBus bus;
        return bus;
    }
    const std::string& address() const { return address_; }
    // Waits until `name` is owned (or not); false when that never happens.
    bool wait_for_owner(const char* name, bool owned) {
        // 250 tries 20 ms apart: about 5 s, plus the time the calls take.
        for (int i = 0; i < 250; ++i) {
            if (name_has_owner(connection_, name) == owned) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Only PATH is passed on, so the desktop session's other variables don't reach the daemons.
    static std::vector<std::string> base_env() {
        const char* path = ::getenv("PATH");
        return {std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    }

private:
    pid_t pid_ = -1;
    std::string address_;
    GDBusConnection* connection_ = nullptr;
};

constexpr const char* kSecretsName = "org.freedesktop.secrets";

}  // namespace

KeyringSession::KeyringSession() {
    PrivateBus& bus = PrivateBus::get();
    const std::filesystem::path runtime = home_ / "runtime";
    std::filesystem::create_directory(runtime);
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> env = PrivateBus::base_env();
    env.push_back("HOME=" + home_.path().string());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.address());

    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    keyring_ = start({"gnome-keyring-daemon", "--unlock", "--components=secrets", "--foreground"}, env, in[0], -1);
    ::close(in[0]);
    // 13 is the password's length without the terminating null. Closing the pipe afterwards gives
    // the daemon the end of input that completes the password.
    [[maybe_unused]] auto n = ::write(in[1], "test-password", 13);
    ::close(in[1]);

    // Only once our daemon owns the name may anything ask for it: the bus
    // would otherwise start one of its own.
    if (!bus.wait_for_owner(kSecretsName, true)) {
        // The destructor doesn't run when the constructor throws, so the daemon is stopped here.
        stop(keyring_);
        throw std::runtime_error("the keyring daemon did not come up");
    }
}

KeyringSession::~KeyringSession() {
    stop(keyring_);
    // Without this wait the next session could take the old daemon's ownership for its own.
    // `home_` is removed only after this body, when the daemon is gone.
    PrivateBus::get().wait_for_owner(kSecretsName, false);
}

void KeyringSession::lock_default_keyring() {
    SecretService* service =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, nullptr);
    if (!service) throw std::runtime_error("no secret service");
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    if (!collection) throw std::runtime_error("no default keyring");
    GList* objects = g_list_append(nullptr, collection);
    // The answer is the number of objects locked; one was passed in, so 1 means success.
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, nullptr);
    g_list_free(objects);
    g_object_unref(collection);
    g_object_unref(service);
    if (locked != 1) throw std::runtime_error("the default keyring did not lock");
}

}  // namespace testing_support
