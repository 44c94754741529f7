/*
 * Checks that FileLock::Take gives a path to one holder at a time, within a process and between
 * processes, and that the lock ends with its holder. The single test passes the lock between two
 * owning pointers; resetting a pointer releases it, and each step relies on the release before it.
 */
#include "platform/instance/FileLock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Platform::FileLock;

namespace
{

TEST(FileLock, OneHolderAtATimeAndAKilledHolderLeavesNoStaleLock)
{
    TempFolder folder;
    const std::string path = folder.Path("game.lock");
    std::unique_ptr<FileLock> first;
    std::unique_ptr<FileLock> second;
    ASSERT_EQ(FileLock::Take(path, &first), FileLock::Result::kTaken);
    EXPECT_EQ(FileLock::Take(path, &second), FileLock::Result::kHeldElsewhere);
    EXPECT_EQ(second, nullptr);
    first.reset();
    ASSERT_EQ(FileLock::Take(path, &second), FileLock::Result::kTaken);
    second.reset();

    // Another process takes it and is killed outright, as kill -9 would.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child reports only after Take has returned, so the parent's blocking read guarantees
        // that the attempt is over. It then pauses forever, which leaves the kill as the only way
        // the lock can end.
        std::unique_ptr<FileLock> held;
        const char taken = FileLock::Take(path, &held) == FileLock::Result::kTaken ? 1 : 0;
        if (write(ready[1], &taken, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(FileLock::Take(path, &first), FileLock::Result::kHeldElsewhere);
    kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone and its descriptors are closed, so the next Take does
    // not race with its death.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(FileLock::Take(path, &first), FileLock::Result::kTaken);
    first.reset();

    // A read-only folder still locks against a file left in it, and without one there is
    // nothing to lock against.
    folder.MakeFolder("locked");
    const std::string kept = folder.Path("locked/game.lock");
    ASSERT_EQ(FileLock::Take(kept, &first), FileLock::Result::kTaken);
    chmod(folder.Path("locked").c_str(), 0500);
    // Root is not bound by the folder's permission bits and could create the file.
    if (geteuid() != 0)
    {
        std::unique_ptr<FileLock> none;
        EXPECT_EQ(FileLock::Take(folder.Path("locked/other.lock"), &none),
                  FileLock::Result::kUnavailable);
    }
    EXPECT_EQ(FileLock::Take(kept, &second), FileLock::Result::kHeldElsewhere);
    first.reset();
    EXPECT_EQ(FileLock::Take(kept, &second), FileLock::Result::kTaken);
    chmod(folder.Path("locked").c_str(), 0700);
}

} // namespace
