/*
 * Tests loading, saving and the stream helpers of CDataFile on real files in a temporary folder.
 * An object is given a path first; loading then fills its buffer, and saving writes the buffer
 * out. A save that replaces the file writes to the same name with ".tmp" added and swaps it in at
 * the end, which is why the failure tests look at both names. Errors are left in globals: a code,
 * and the path with a reason in words. A static hook lets a test stop a save just before the swap.
 */
#include "game/shell/CDataFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vela;

namespace
{

// One MiB is more than any file loaded here holds, so the size limit never decides a result.
constexpr int32_t kAnySize = 1 << 20;

// Gives each test its own folder and file object, with short ways to set the path, fill the buffer
// and read it back.
class DataFileTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    CDataFile mFile;

    void Point(const std::string& name) { ASSERT_TRUE(mFile.SetPath(mFolder.Path(name).c_str())); }
    void Fill(const std::string& bytes)
    {
        mFile.Assign(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<int32_t>(bytes.size()));
    }
    std::string Buffer() const
    {
        // Built from pointer and size, so zero bytes would survive; it needs a buffer, which a
        // failed load does not leave.
        return std::string(reinterpret_cast<const char*>(mFile.mBuffer), mFile.mSize);
    }
    // The hook is static and would otherwise reach into the next test, also when an assertion
    // ended this one early.
    void TearDown() override { CDataFile::sBeforeReplace = nullptr; }
};

} // namespace

// The magic is checked but not cut off, so the size counts its four bytes: 4 + 3 = 7.
TEST_F(DataFileTest, LoadKeepsTheWholeFileWithItsMagic)
{
    mFolder.Write("a.bin", std::string("BIRD\x01\x02\x03", 7));
    Point("a.bin");
    ASSERT_TRUE(mFile.Load(true, kAnySize));
    EXPECT_EQ(Buffer(), std::string("BIRD\x01\x02\x03", 7));

    // Loading again replaces the buffer; without the magic expected any bytes will do.
    mFolder.Write("a.bin", "xyz");
    ASSERT_TRUE(mFile.Load(false, kAnySize));
    EXPECT_EQ(Buffer(), "xyz");
}

TEST_F(DataFileTest, FailedLoadsLeaveNoBuffer)
{
    struct Case
    {
        const char* name;
        const char* bytes; // null: no file
        bool expectMagic;
        int32_t error; // 0: none recorded
    };
    // An empty file fails without an error code even where the magic is expected, while three
    // bytes already count as a wrong magic.
    const Case cases[] = {
        {"missing file", nullptr, false, kDataFileOpenError},
        {"empty file, magic expected", "", true, 0},
        {"empty file, no magic", "", false, 0},
        {"wrong magic", "BIRTHDAY", true, kDataFileMagicError},
        {"shorter than the magic", "BIR", true, kDataFileMagicError},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            mFolder.Write("f.bin", c.bytes);
        else
            std::remove(mFolder.Path("f.bin").c_str());
        Point("f.bin");
        // A load that records no error leaves the code alone, so the one from the previous case
        // has to be cleared first.
        DataFileLastError = 0;
        EXPECT_FALSE(mFile.Load(c.expectMagic, kAnySize));
        EXPECT_EQ(mFile.mBuffer, nullptr);
        EXPECT_EQ(mFile.mSize, 0);
        EXPECT_EQ(DataFileLastError, c.error);
    }
}

TEST_F(DataFileTest, SaveWithoutMagicOverwritesTheStartOfAnExistingFile)
{
    mFolder.Write("f.bin", std::string(100, 'o'));
    Point("f.bin");
    Fill("0123456789");
    ASSERT_TRUE(mFile.Save(false));
    // The file is written in place and not shortened: 10 new bytes followed by the 90 old ones.
    EXPECT_EQ(mFolder.Read("f.bin"), "0123456789" + std::string(90, 'o'));

    // Without the magic the file must exist already.
    Point("new.bin");
    EXPECT_FALSE(mFile.Save(false));
    EXPECT_FALSE(mFolder.Exists("new.bin"));
    EXPECT_FALSE(mFolder.Exists("new.bin.tmp"));
}

TEST_F(DataFileTest, SaveWithMagicAndSaveWholeReplaceTheFile)
{
    mFolder.Write("f.bin", std::string(100, 'o'));
    Point("f.bin");
    Fill("abc");
    // This form puts the magic in front of the buffer, whereas SaveWhole below writes the buffer
    // just as it is. Both shorten the file: 100 bytes become 7, then 3.
    ASSERT_TRUE(mFile.Save(true));
    EXPECT_EQ(mFolder.Read("f.bin"), "BIRDabc");
    ASSERT_TRUE(mFile.SaveWhole());
    EXPECT_EQ(mFolder.Read("f.bin"), "abc");
    Point("new.bin");
    ASSERT_TRUE(mFile.SaveWhole());
    EXPECT_EQ(mFolder.Read("new.bin"), "abc");
    EXPECT_FALSE(mFolder.Exists("new.bin.tmp"));

    // A folder that does not exist cannot take the file.
    Point("none/f.bin");
    EXPECT_FALSE(mFile.SaveWhole());
}

TEST_F(DataFileTest, AnInterruptedSaveLeavesTheOldFile)
{
    mFolder.Write("profile.dat", "old contents");
    Point("profile.dat");
    Fill("new contents, longer than before");
    // Returning false stops the save after the new bytes are written beside the file and before
    // they take its place, as if the program had ended there.
    CDataFile::sBeforeReplace = [](const char*) { return false; };
    EXPECT_FALSE(mFile.SaveWhole());
    EXPECT_EQ(mFolder.Read("profile.dat"), "old contents");

    // A second object reads from the disk; the first still holds the new text in its buffer and
    // could not show what the file contains.
    CDataFile reread;
    ASSERT_TRUE(reread.SetPath(mFolder.Path("profile.dat").c_str()));
    ASSERT_TRUE(reread.Load(false, kAnySize));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reread.mBuffer), reread.mSize), "old contents");

    // The next save goes over what the interrupted one left behind.
    CDataFile::sBeforeReplace = nullptr;
    ASSERT_TRUE(mFile.SaveWhole());
    EXPECT_EQ(mFolder.Read("profile.dat"), "new contents, longer than before");
    EXPECT_FALSE(mFolder.Exists("profile.dat.tmp"));
}

TEST_F(DataFileTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    mFolder.Write("highscore.dat", "old contents");
    Point("highscore.dat");
    Fill(std::string(4096, 'n'));
    // A file-size limit makes the write fail as a full disk would; the child carries it.
    const pid_t child = fork();
    // The limit cannot be raised again by an ordinary process, so it is set in a child and the
    // parent keeps its own.
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The signal sent at the size limit would end the child; ignored, it lets the write fail
        // with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 4096 bytes to save do not fit in 1024, so the write is bound to fail.
        const rlimit limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = mFile.SaveWhole();
        // The child's test results are lost with it, so the outcome travels in the exit code.
        // _exit skips destructors, which would otherwise delete the folder the parent still uses.
        _exit(!saved && DataFileLastError == kDataFileWriteError ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(mFolder.Read("highscore.dat"), "old contents");
    // After a failed write the temporary file is removed, unlike after the interruption made by
    // the hook.
    EXPECT_FALSE(mFolder.Exists("highscore.dat.tmp"));
}

TEST_F(DataFileTest, AFailedSaveTellsWhichFileAndWhyAndKeepsTheOldOne)
{
    mFolder.Write("scores.dat", "old scores");
    mFolder.Write("plain", "a file where a folder must be");
    // A folder in place of the temporary file makes opening it fail with EISDIR.
    std::filesystem::create_directory(mFolder.Path("locked.dat.tmp"));
    // Writing to /dev/full fails with ENOSPC, so the link imitates a full disk for this one file.
    std::filesystem::create_symlink("/dev/full", mFolder.Path("scores.dat.tmp"));
    const struct
    {
        const char* name;
        int reason;
    } cases[] = {
        {"scores.dat", ENOSPC},
        {"plain/x.dat", ENOTDIR},
        {"locked.dat", EISDIR},
        {"nofolder/x.dat", ENOENT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Point(c.name);
        Fill("new");
        EXPECT_FALSE(mFile.SaveWhole());
        // The failure names the file the caller asked for, not the temporary one on which the step
        // failed.
        EXPECT_EQ(DataFileLastFailure().mPath, mFolder.Path(c.name));
        EXPECT_EQ(DataFileLastFailure().mReason, std::strerror(c.reason));
    }
    EXPECT_EQ(mFolder.Read("scores.dat"), "old scores");
    EXPECT_FALSE(mFolder.Exists("scores.dat.tmp"));

    // A file that cannot be read tells why as well.
    Point("none.dat");
    EXPECT_FALSE(mFile.Load(false, kAnySize));
    EXPECT_EQ(DataFileLastFailure().mReason, std::strerror(ENOENT));
    // Four bytes are long enough for the magic but differ from it; the system has no error for
    // this, so the reason is a fixed text.
    mFolder.Write("wrong.dat", "BARD");
    Point("wrong.dat");
    EXPECT_FALSE(mFile.Load(true, kAnySize));
    EXPECT_EQ(DataFileLastFailure().mPath, mFolder.Path("wrong.dat"));
    EXPECT_EQ(DataFileLastFailure().mReason, "the file is damaged");
}

TEST_F(DataFileTest, StreamFunctions)
{
    // Modes 0 and 4 lie outside the known ones and are refused. Reading and updating need an
    // existing file, and only creating makes one.
    EXPECT_EQ(CDataFile::Open(mFolder.Path("a").c_str(), 0), nullptr);
    EXPECT_EQ(CDataFile::Open(mFolder.Path("a").c_str(), 4), nullptr);
    EXPECT_EQ(CDataFile::Open(mFolder.Path("a").c_str(), CDataFile::kModeRead), nullptr);
    EXPECT_EQ(CDataFile::Open(mFolder.Path("a").c_str(), CDataFile::kModeUpdate), nullptr);

    FILE* stream = CDataFile::Open(mFolder.Path("a").c_str(), CDataFile::kModeCreate);
    ASSERT_NE(stream, nullptr);
    // Size and count are multiplied as in fwrite: 4 * 9 = 36 bytes.
    EXPECT_TRUE(CDataFile::Write(stream, "0123456789abcdefghijklmnopqrstuvwxyz", 4, 9));
    EXPECT_TRUE(CDataFile::Close(stream));

    stream = CDataFile::Open(mFolder.Path("a").c_str(), CDataFile::kModeUpdate);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(CDataFile::GetFileSize(stream), 36);
    // Offset 30 is the letter u, ten digits and twenty letters in, so "uv" becomes "XY" and the
    // length stays 36.
    CDataFile::Rewind(stream, 30);
    EXPECT_TRUE(CDataFile::Write(stream, "XY", 1, 2));
    CDataFile::Rewind(stream, 0);
    // Reading stops at the capacity, whatever the file holds.
    uint8_t bytes[40] = {};
    EXPECT_EQ(CDataFile::ReadAll(stream, bytes, 25), 25);
    // The byte after the capacity is still 0, so nothing was written past the 25 allowed.
    EXPECT_EQ(bytes[25], 0);
    CDataFile::Rewind(stream, 0);
    EXPECT_EQ(CDataFile::ReadAll(stream, bytes, 40), 36);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 36),
              "0123456789abcdefghijklmnopqrstXYwxyz");
    EXPECT_TRUE(CDataFile::Close(stream));
}

// 64 characters are the longest path accepted; a refused one leaves the former path in place.
TEST_F(DataFileTest, PathsLongerThanTheFieldAreRefused)
{
    ASSERT_TRUE(mFile.SetPath("short"));
    EXPECT_TRUE(mFile.SetPath(std::string(64, 'a').c_str()));
    EXPECT_FALSE(mFile.SetPath(std::string(65, 'b').c_str()));
    EXPECT_EQ(std::string(mFile.mPath), std::string(64, 'a'));
}
