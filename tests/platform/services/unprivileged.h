#pragma once
// Runs a test body where file permissions hold. Root ignores them, and CI runs as root, so
// there the body runs in a child process that has dropped to the `nobody` user, inside a folder
// that user owns; a normal user runs it in place. The child's failures print as usual and fail
// the test through its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace bd::test {

inline constexpr uid_t unprivilegedId = 65534;

inline void runWherePermissionsHold(const std::filesystem::path& folder,
                                    const std::function<void(const std::filesystem::path&)>& body) {
    if (::geteuid() != 0) {
        body(folder);
        return;
    }
    const std::filesystem::path own = folder / "unprivileged";
    std::filesystem::create_directories(own);
    ASSERT_EQ(::chown(folder.c_str(), unprivilegedId, unprivilegedId), 0);
    ASSERT_EQ(::chown(own.c_str(), unprivilegedId, unprivilegedId), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(unprivilegedId) != 0 || ::setuid(unprivilegedId) != 0) _exit(3);
        body(own);
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not drop to an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its failures are printed above)";
}

}  // namespace bd::test
