/*
 * Runs pipe_request against real Unix sockets in a temporary directory, served by scripted
 * servers, bare sockets or forked children. Each test first puts something, or nothing, at the
 * fixture's socket path, adjusts the options if needed, then calls request() and inspects which
 * alternative came back. Tests about stalls rely on the budget to tell a prompt finish from a
 * timeout. The two tests that switch accounts need root and are skipped without it.
 */
#include "http1/pipe_request.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "support/temp_dir.h"
#include "support/unix_http_server.h"

namespace http1 {
namespace {

using namespace std::chrono_literals;
using testing_support::BusyUnixSocket;
using testing_support::Script;
using testing_support::Step;
using testing_support::UnixHttpServer;

// A new fixture is built for each test, so changed options and leftover socket files don't carry
// over to the next.
class PipeRequest : public ::testing::Test {
protected:
    PipeRequest() {
        // Long enough that an answering recorder is never cut off on a busy
        // machine; tests of a stuck one set their own.
        options.budget = 10s;
        // Servers started inside the test process run under its own user id, which is what
        // check_peer will see.
        options.trusted_peers = {::geteuid()};
    }
    PipeResult request(const std::string& path = "/local/v1/status") {
        return pipe_request(socket, "GET", path, options);
    }
    // Lets assertions print either alternative. NotRunning and AdminOnly carry no text, so they
    // show up as an empty string.
    static std::string error_text(const PipeResult& r) {
        const auto* e = std::get_if<LocalError>(&r);
        return e ? e->text : "(an answer)";
    }

    // A socket bound at `socket`; listening unless told otherwise.
    int listening_socket(bool listen = true) {
        // The caller closes the returned descriptor. Closing it doesn't remove the socket file.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socket.c_str());
        // EXPECT, not ASSERT, because the fatal form can't be used in a function that returns a
        // value.
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (listen) {
            EXPECT_EQ(::listen(fd, 4), 0);
        }
        return fd;
    }

    // Must be declared before `socket`, whose initializer uses it; members are initialized in
    // declaration order.
    testing_support::TempDir dir;
    std::filesystem::path socket = dir / "manager.sock";
    PipeOptions options;
};

TEST_F(PipeRequest, SendsOneRequestAndReadsTheAnswer) {
    UnixHttpServer server(socket);
    server.always(testing_support::http_answer(200, "{\"ok\":true}"));
    auto r = request("/local/v1/sign-in");
    ASSERT_TRUE(std::holds_alternative<HttpAnswer>(r)) << error_text(r);
    EXPECT_EQ(std::get<HttpAnswer>(r).status, 200);
    EXPECT_EQ(std::get<HttpAnswer>(r).body, "{\"ok\":true}");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], render_request("GET", "/local/v1/sign-in"));
}

TEST_F(PipeRequest, ContentLengthCompletesWithoutWaitingForClose) {
    // The body comes in a later write and the connection then stays open:
    // only the Content-Length can end the exchange before the budget.
    UnixHttpServer server(socket);
    // After the first write 3 of 5 body bytes are there, so the early check refuses; "lo"
    // completes it. If that check failed to fire, the held connection would use up the 10 second
    // budget and the test would get a timeout error.
    server.then({Step::send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel"), Step::pause_for(50ms), Step::send("lo"),
                 Step::hold()});
    auto r = request();
    ASSERT_TRUE(std::holds_alternative<HttpAnswer>(r)) << error_text(r);
    EXPECT_EQ(std::get<HttpAnswer>(r).body, "hello");
}

TEST_F(PipeRequest, AnswersWithoutLengthEndAtClose) {
    struct Case {
        const char* name;
        Script script;
        std::string body_or_error;
        bool ok;
    };
    // None of these can finish early: they lack a Content-Length or fail to parse, so each verdict
    // comes from the parse at the close. The empty script gives an answer of zero bytes.
    const Case cases[] = {
        {"chunked, split", {Step::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhel"), Step::pause_for(20ms),
                            Step::send("lo\r\n0\r\n")}, "hello", true},
        {"no length", {Step::send("HTTP/1.1 500 X\r\n\r\nbusy")}, "busy", true},
        {"closed at once", {}, "the recorder's answer was cut short", false},
        {"bad length", {Step::send("HTTP/1.1 200 OK\r\nContent-Length: 5 5\r\n\r\nhello")}, "bad Content-Length from the recorder", false},
        {"65 headers", {Step::send([] {
             std::string s = "HTTP/1.1 200 OK\r\n";
             for (int i = 0; i < 65; ++i) s += "X-" + std::to_string(i) + ": v\r\n";
             return s + "\r\n";
         }())}, "bad answer from the recorder: too many headers", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each server is destroyed before the next one takes the
        // same path.
        UnixHttpServer server(socket);
        server.then(c.script);
        auto r = request();
        // Must stop here on a mismatch, since std::get on the wrong alternative would throw on the
        // next line.
        ASSERT_EQ(std::holds_alternative<HttpAnswer>(r), c.ok) << error_text(r);
        EXPECT_EQ(c.ok ? std::get<HttpAnswer>(r).body : error_text(r), c.body_or_error);
    }
}

TEST_F(PipeRequest, SizeCapCountsEveryByte) {
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    for (std::size_t extra : {0u, 1u}) {
        SCOPED_TRACE(extra);
        UnixHttpServer server(socket);
        // The head is 19 bytes, so the first body has 4,194,304 - 19 = 4,194,285 bytes and the
        // total sits exactly on the cap. The second round adds one byte and must be refused.
        server.always(head + std::string(kMaxAnswerBytes - head.size() + extra, 'a'));
        auto r = request();
        if (extra == 0) {
            ASSERT_TRUE(std::holds_alternative<HttpAnswer>(r)) << error_text(r);
            EXPECT_EQ(std::get<HttpAnswer>(r).body.size(), kMaxAnswerBytes - head.size());
        } else {
            EXPECT_EQ(error_text(r), "the recorder's answer was too large");
        }
    }
}

TEST_F(PipeRequest, ARecorderThatNeverEndsRunsOutOfTime) {
    // Short, because the test has to wait it out: the head has no length and the connection is
    // held open, so nothing but the deadline can end the read.
    options.budget = 300ms;
    UnixHttpServer server(socket);
    server.then({Step::send("HTTP/1.1 200 OK\r\n\r\nstill going"), Step::hold()});
    EXPECT_EQ(error_text(request()), "The recorder didn't answer in time.");
}

TEST_F(PipeRequest, OpenFailuresByKind) {
    // Nothing there at all.
    auto missing = request();
    ASSERT_TRUE(std::holds_alternative<LocalError>(missing));
    EXPECT_EQ(std::get<LocalError>(missing), LocalError::not_running());

    // A socket file left behind by a recorder that has stopped.
    ::close(listening_socket(false));
    // The file is still there but nobody listens, so connect is refused. That must look the same
    // to the caller as a missing file.
    EXPECT_EQ(std::get<LocalError>(request()), LocalError::not_running());
    // bind fails on a path that already exists, so the stale file has to go before the next
    // server.
    std::filesystem::remove(socket);

    // A socket that is always busy: every retry is spent, then the busy error.
    options.busy_wait = 5ms;
    // With 5 ms pauses the 20 default retries take about 100 ms, far below the budget, so the
    // retry count ends the loop and not the deadline.
    BusyUnixSocket busy(socket);
    EXPECT_EQ(error_text(request()),
              "Couldn't reach the recorder on this computer: Resource temporarily unavailable (os error 11)");
}

TEST_F(PipeRequest, AnAccountThatMayNotConnectIsAdministratorOnly) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another account";
    // It has to listen: otherwise a refused connection could be mistaken for the permission error
    // under test.
    const int fd = listening_socket();
    std::filesystem::permissions(socket, std::filesystem::perms::owner_all);
    // A child that runs as nobody asks the socket only root may use.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because after setuid the child no longer has the right to change
        // it. Exit code 2 marks a failed setup, apart from 1 for a wrong result. _exit skips
        // destructors, so the child doesn't clean up the parent's directory.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        auto r = pipe_request(socket, "GET", "/local/v1/status", options);
        const auto* e = std::get_if<LocalError>(&r);
        ::_exit(e && e->kind == LocalError::Kind::AdminOnly ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WIFEXITED is tested first because the exit code means nothing if a signal ended the child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(fd);
}

TEST_F(PipeRequest, ASocketServedByAnotherAccountIsNotAsked) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to serve as another account";
    // The impostor listens as nobody; the manager trusts only root here.
    options.trusted_peers = {0};
    // Bound here but left for the child to listen on: the kernel records the credentials of the
    // process that calls listen, and those are what the client reads.
    const int fd = listening_socket(false);
    // Used as a starting gate. Connecting before the child listens would be refused and reported
    // as not running.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0) ::_exit(2);
        [[maybe_unused]] auto w = ::write(report[1], "l", 1);
        const int conn = ::accept(fd, nullptr, nullptr);
        char buf[64];
        // Tell the test whether the manager sent anything before hanging up.
        const bool got_bytes = ::read(conn, buf, sizeof buf) > 0;
        ::_exit(got_bytes ? 1 : 0);
    }
    char ready;
    // Blocks until the child has written its byte, which it does only after listen succeeded.
    ASSERT_EQ(::read(report[0], &ready, 1), 1);
    const std::string text = error_text(request());
    EXPECT_EQ(text, "Another program, not the recorder, is answering at " + socket.string() +
                        " (user id 65534), so the manager won't use it. Check the recorder's installation, then try again.");
    int status = 0;
    // The child's read returns 0 when the client closes without sending, and it then exits with 0.
    // Any request bytes make it exit with 1.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the manager sent its request to the impostor";
    ::close(fd);
    ::close(report[0]);
    ::close(report[1]);
}

}  // namespace
}  // namespace http1
