#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace testing_support {

// Runs `body` as a user that file permissions apply to. Root ignores them, and CI runs as root: there
// the body runs in a child process that first gives up root for the user "nobody", as setpriv
// would. The test is skipped only where no such user exists or the switch fails. The child's
// failures are printed by the child and fail the test here.
inline void AsUnprivilegedUser(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    const passwd* user = getpwnam("nobody");
    if (!user || user->pw_uid == 0) GTEST_SKIP() << "running as root, and there is no user \"nobody\"";
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;

    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        // Exit codes: 0 passed, 1 failed, 77 could not give up root.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0) _exit(77);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended abnormally";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "could not switch to the user \"nobody\"";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as \"nobody\" failed (its messages are above)";
}

}  // namespace testing_support
