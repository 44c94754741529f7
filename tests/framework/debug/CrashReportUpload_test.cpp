/*
 * Checks the HTTP request that carries a crash report, down to its bytes. The tests fill the
 * static fields of CrashCatcher, then either send the report to a local server or only build its
 * text, and compare it with a request put together by Part and Request. Those fields and the
 * transfer object are global, so the fixture sets them before each test and resets them
 * afterwards.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/debug/CrashCatcher.h"
#include "framework/debug/CrashReportUpload.h"
#include "framework/debug/HTTPTransfer.h"
#include "tests/framework/debug/CrashTestSupport.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Vela
{
namespace
{

class CrashReportUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CrashCatcher::productName = "Birds";
        CrashCatcher::productVersion = "1.0";
        CrashCatcher::userText = "It crashed when I fired.";
        CrashCatcher::errorTitle = "Exception at 0002:000BB8C8";
        CrashCatcher::errorText = "Exception: Access Violation\r\nModule: birds\r\n";
    }
    void TearDown() override
    {
        // Runs even when an ASSERT ended the test early, so no transfer or field value reaches the
        // next test.
        gHTTPTransfer.Clear();
        CrashTest::ResetCrashCatcher();
    }

    static std::string Part(const std::string& boundary, const std::string& name,
                            const std::string& value)
    {
        // The value goes in unescaped, and the line break after it belongs to the boundary that
        // follows, not to the value.
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
               "\"\r\n\r\n" + value + "\r\n";
    }

    static std::string Request(const std::string& boundary, const std::string& host,
                               const std::string& body)
    {
        // Content-Length counts the body alone, in bytes, so zeros inside an attachment are
        // included.
        return "POST /amplex_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" +
               boundary + "\r\nUser-Agent: Mozilla/4.0 (compatible; lumbra)\r\nHost: " + host +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
};

TEST_F(CrashReportUploadTest, PostsTheFormByteForByteToTheReportingHost)
{
    TempFolder folder;
    // The length is given because the data contains zeros; without it the string would end after
    // "DMO".
    const std::string demo("DMO\0\x01\x02\0end", 10);
    CrashCatcher::attachmentPath = folder.Write("some.dmo", demo);
    CrashCatcher::hasAttachment = true;
    CrashCatcher::reportFields = {{"zone", "3"}, {"level", "7"}};
    LoopbackServer server;
    // The answer is prepared before the upload starts, so the server can reply as soon as the
    // request is in.
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    CrashCatcher::reportHost = server.HostAndPort();

    CrashReportUpload();
    const std::string received = server.WaitForRequest();
    const std::string b = kCrashReportBoundary;
    // Extra fields first, by name; the attachment always goes as "lumbra.dmo".
    const std::string body =
        Part(b, "level", "7") + Part(b, "zone", "3") + Part(b, "prod", "Birds") +
        Part(b, "version", "1.0") + Part(b, "usertext", "It crashed when I fired.") +
        Part(b, "errortitle", "Exception at 0002:000BB8C8") +
        Part(b, "errortext", "Exception: Access Violation\r\nModule: birds\r\n") + "--" + b +
        "\r\nContent-Disposition: form-data; name=\"demofile\"; "
        "filename=\"lumbra.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
        demo + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(received, Request(b, server.HostAndPort(), body));
    const auto start = std::chrono::steady_clock::now();
    // Receiving the request does not mean the client has read the answer yet. The wait ends after
    // five seconds, so a stuck transfer fails the check below and does not hang the test.
    while (gHTTPTransfer.PollResult() == XFER_RUNNING &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(gHTTPTransfer.PollResult(), XFER_COMPLETE);
}

TEST_F(CrashReportUploadTest, EmptyTextsStillSendTheirPartsAndUnreadableAttachmentsAreEmpty)
{
    CrashCatcher::userText.clear();
    CrashCatcher::hasAttachment = true;
    // The file cannot be opened, yet its part is still sent: the headers, the blank line, no data,
    // and the line break before the closing boundary.
    CrashCatcher::attachmentPath = "/nonexistent/folder/demo.dmo";
    CrashCatcher::reportHost = "reports.example:8080";
    const std::string b = kCrashReportBoundary;
    const std::string body =
        Part(b, "prod", "Birds") + Part(b, "version", "1.0") + Part(b, "usertext", "") +
        Part(b, "errortitle", "Exception at 0002:000BB8C8") +
        Part(b, "errortext", "Exception: Access Violation\r\nModule: birds\r\n") + "--" + b +
        "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"lumbra.dmo\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n\r\n--" +
        b + "--\r\n";
    // Only builds the text, so the host need not exist; its port must appear in the Host header.
    EXPECT_EQ(BuildCrashReportRequest(), Request(b, "reports.example:8080", body));
}

TEST_F(CrashReportUploadTest, AnApplicationReadsTheAttachmentFromDiskOutsideItsDemo)
{
    TempFolder folder;
    const std::string demo("DMO\0\x07tail", 8);
    CrashCatcher::attachmentPath = folder.Write("crashing.dmo", demo);
    CrashCatcher::hasAttachment = true;
    // The blank line before and the line break after pin down both ends, so a shortened or
    // lengthened attachment would not be found.
    const std::string attached = "Content-Type: application/octet-stream\r\n\r\n" + demo + "\r\n";
    struct Case
    {
        bool recording;
        bool playing;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}})
    {
        // The builder takes no arguments; constructing the application makes it the global one
        // that the builder can find.
        VelaAppBase app;
        app.mRecordingDemoBuffer = c.recording;
        app.mPlayingDemoBuffer = c.playing;
        // Gives the demo buffer a known state of three bits written and none read, so a file read
        // that went through the demo would show.
        app.mDemoBuffer.WriteBits(5, 3);
        EXPECT_NE(BuildCrashReportRequest().find(attached), std::string::npos)
            << c.recording << c.playing;
        // Nothing recorded into the demo, nothing taken from it.
        EXPECT_EQ(app.mDemoBuffer.GetDataBitSize(), 3) << c.recording << c.playing;
        EXPECT_EQ(app.mDemoBuffer.GetReadBitPos(), 0) << c.recording << c.playing;
        // Cleared before the application is destroyed, so that it ends as one with no demo
        // running.
        app.mRecordingDemoBuffer = false;
        app.mPlayingDemoBuffer = false;
    }
}

TEST_F(CrashReportUploadTest, BoundaryFoundInTheDataIsChanged)
{
    const std::string b = kCrashReportBoundary;
    // The text contains the usual boundary and also the one with "1" added, so the first free
    // choice is the one ending in "2".
    CrashCatcher::userText = "pasted: --" + b + " and --" + b + "1 too";
    const std::string request = BuildCrashReportRequest();
    const std::string changed = b + "2";
    EXPECT_NE(request.find("boundary=" + changed + "\r\n"), std::string::npos);
    // Only the boundary changes; the user's text is sent as it was typed. The header, the parts
    // and the closing line must all use the same new boundary.
    EXPECT_NE(request.find(Part(changed, "usertext", CrashCatcher::userText)), std::string::npos);
    EXPECT_NE(request.find("--" + changed + "--\r\n"), std::string::npos);
}

} // namespace
} // namespace Vela
