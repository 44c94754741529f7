/*
 * Parses the response on the worker thread while it arrives in small pieces. mReceived holds the
 * raw bytes and mParsePos marks how far they are used up. A pass of ReceiveResponse takes the
 * complete header lines, then, once an empty line has ended them, one step of a chunked or a plain
 * body; the socket is read again only after a pass that used up nothing. Body bytes go through
 * AppendContent under the lock, since another thread may copy them meanwhile. Broken limits end
 * the transfer through FinishWith, whose stop flag also ends these loops.
 */
#include "framework/app/StringUtils.h"
#include "framework/debug/HTTPTransfer.h"
#include "platform/winsock/WinSock.h"

#include <algorithm>

namespace Vela
{

namespace
{
const std::string kLineEnd = "\r\n";
// Consumed bytes are dropped once this many have piled up in front of the parse position.
constexpr size_t kCompactAfter = 64 * 1024;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // The comparison stops at the end of the text, so a text shorter than the prefix does not
    // match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// More than eight significant hex digits do not fit a chunk size; the conversion would
// wrap them silently.
bool HexOverflows(const std::string& text)
{
    size_t digits = 0;
    bool significant = false;
    for (char c : text)
    {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
        // Leading zeros do not count: "0000000012" has two significant digits and passes,
        // "100000000" has nine and is refused.
        significant = significant || c != '0';
        if (significant)
            ++digits;
    }
    return digits > 8;
}
} // namespace

void HTTPTransfer::AppendContent(const char* data, size_t length)
{
    std::lock_guard<std::mutex> lock(mContentLock);
    mContent.append(data, length);
    // Lets the worker test the size limit without taking the lock.
    mContentSize = mContent.size();
}

bool HTTPTransfer::HandleHeaderLine(const std::string& line)
{
    if (StartsWith(line, "HTTP/1."))
    {
        // In "HTTP/1.1 404 Not Found" the version fills indexes 0 to 7 and the space is 8, so the
        // code starts at 9. A line too short for a code leaves the status empty, which ends as
        // XFER_STATUS_OTHER.
        const std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
        if (status == "404")
            FinishWith(XFER_STATUS_404);
        else if (status != "200")
            FinishWith(XFER_STATUS_OTHER);
        if (mStop)
            return false;
    }
    if (line == "Transfer-Encoding: chunked")
        mChunked = true;
    const std::string encoding = "Transfer-Encoding: ";
    if (StartsWith(line, encoding) && line.substr(encoding.size()) != "identity")
        mChunked = true;
    const std::string length = "Content-Length: ";
    if (StartsWith(line, length))
    {
        int64_t value = 0;
        for (size_t i = length.size(); i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        {
            value = value * 10 + (line[i] - '0');
            // Tested after each digit, so value cannot overflow however many digits follow.
            if (value > static_cast<int64_t>(kMaxContentBytes))
            {
                FinishWith(XFER_BAD_RESPONSE);
                return false;
            }
        }
        mContentLength = value;
    }
    if (line.empty())
        mHeadersDone = true;
    return true;
}

void HTTPTransfer::ReceiveResponse()
{
    const WinSock::SOCKET s = static_cast<WinSock::SOCKET>(mSocket);
    mReceived.clear();
    mParsePos = 0;
    mHeadersDone = false;
    mChunked = false;
    mContentLength = 0;
    mChunkLeft = 0;
    mContentSize = 0;
    size_t headerBytes = 0;
    // Equal to mParsePos at first, which makes the first pass read.
    size_t passStart = 0;

    for (;;)
    {
        // Reads only when the last pass could make nothing more of what it had.
        if (mParsePos == passStart)
        {
            WaitSocketReady(true, false);
            char data[kReceiveSize];
            const int32_t received = WinSock::recv(s, data, kReceiveSize, 0);
            if (received <= 0)
                break;
            mReceived.append(data, static_cast<size_t>(received));
        }
        // mParsePos can stand past the data when a skipped line end has not arrived yet.
        // Compacting then would reset it to 0 and those two bytes would later be taken for a size
        // line.
        if (mParsePos >= kCompactAfter && mParsePos <= mReceived.size())
        {
            mReceived.erase(0, mParsePos);
            mParsePos = 0;
        }
        // Taken after the compaction, which moves mParsePos, so that the two stay comparable.
        passStart = mParsePos;
        // With mParsePos past the data the unsigned subtraction would wrap to a huge number, hence
        // the test; the body branches below do the same.
        const size_t available = mParsePos < mReceived.size() ? mReceived.size() - mParsePos : 0;

        bool bodyEnded = false;
        while (!mHeadersDone && !mStop)
        {
            // A line end split between two reads is found later, because the search starts again
            // at mParsePos.
            const size_t end = mReceived.find(kLineEnd, mParsePos);
            if (end == std::string::npos)
            {
                // The unfinished line counts as well; one that never ended would otherwise grow
                // without limit.
                if (headerBytes + available > kMaxHeaderBytes)
                    FinishWith(XFER_BAD_RESPONSE);
                break;
            }
            const std::string line = mReceived.substr(mParsePos, end - mParsePos);
            headerBytes += line.size() + kLineEnd.size();
            mParsePos = end + kLineEnd.size();
            if (headerBytes > kMaxHeaderBytes)
                FinishWith(XFER_BAD_RESPONSE);
            else
                HandleHeaderLine(line);
        }

        if (mHeadersDone && !mStop && mChunked)
        {
            // A chunk may span many passes. While mChunkLeft is above 0 the next bytes are data,
            // not a size line.
            bool sizeKnown = mChunkLeft > 0;
            if (!sizeKnown)
            {
                const size_t end = mReceived.find(kLineEnd, mParsePos);
                if (end == std::string::npos)
                {
                    if (mParsePos < mReceived.size() &&
                        mReceived.size() - mParsePos > kMaxChunkLineBytes)
                        FinishWith(XFER_BAD_RESPONSE);
                }
                else
                {
                    // A line "1A" is converted as "0x1A" and gives 26. If 10 data bytes are at
                    // hand, they are appended and mChunkLeft stays at 16 for later passes.
                    const std::string sizeLine = Trim(mReceived.substr(mParsePos, end - mParsePos));
                    int32_t chunkSize = 0;
                    if (HexOverflows(sizeLine))
                        FinishWith(XFER_BAD_RESPONSE);
                    else if (!StringToInt("0x" + sizeLine, chunkSize) || chunkSize == 0)
                        bodyEnded = true; // also a chunk extension: no trailer is read
                    else if (chunkSize < 0 ||
                             mContentSize + static_cast<size_t>(chunkSize) > kMaxContentBytes)
                        FinishWith(XFER_BAD_RESPONSE);
                    else
                    {
                        mChunkLeft = chunkSize;
                        mParsePos = end + kLineEnd.size();
                        sizeKnown = true;
                    }
                }
            }
            if (sizeKnown)
            {
                const size_t left = mParsePos < mReceived.size() ? mReceived.size() - mParsePos : 0;
                const size_t n = std::min(static_cast<size_t>(mChunkLeft), left);
                if (n >= 1)
                {
                    AppendContent(mReceived.data() + mParsePos, n);
                    mParsePos += n;
                    mChunkLeft -= static_cast<int64_t>(n);
                    // The line end after the data is skipped unread, arrived or not.
                    if (mChunkLeft == 0)
                        mParsePos += kLineEnd.size();
                }
            }
        }
        else if (mHeadersDone && !mStop)
        {
            const size_t left = mParsePos < mReceived.size() ? mReceived.size() - mParsePos : 0;
            // Without a positive length all that has arrived is body, and reading goes on until
            // the peer closes.
            const size_t n =
                mContentLength >= 1 ? std::min(static_cast<size_t>(mContentLength), left) : left;
            if (mContentSize + n > kMaxContentBytes)
                FinishWith(XFER_BAD_RESPONSE);
            else
            {
                AppendContent(mReceived.data() + mParsePos, n);
                mParsePos += n;
                if (mContentLength >= 1)
                {
                    // Counts down what is still due: a length of 300 arriving as 256 and 44 bytes
                    // goes to 44, then 0, which ends the body without waiting for the peer to
                    // close.
                    mContentLength -= static_cast<int64_t>(n);
                    bodyEnded = mContentLength == 0;
                }
            }
        }
        if (bodyEnded || mStop)
            break;
    }
}

} // namespace Vela
