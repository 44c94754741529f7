/*
 * Turns the state held by CrashCatcher into one HTTP POST and passes it to the global transfer.
 * Each field first becomes a FormPart, because a boundary can be chosen only once every value is
 * known, and the body is written only after that choice. The headers come last, since
 * Content-Length needs the finished body's size. The upload waits for no answer: it returns once
 * the transfer is launched, and the outcome is polled from the transfer object.
 */
#include "framework/debug/CrashReportUpload.h"

#include "framework/app/Buffer.h"
#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/CrashCatcher.h"
#include "framework/debug/HTTPTransfer.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Vela
{

namespace
{
struct FormPart
{
    std::string disposition; // the text after "form-data; "
    std::string contentType; // empty: none
    std::string value;
};

// The whole file as raw bytes; empty when it cannot be read. The application's read keeps it
// out of any demo being recorded or played; without an application it is read directly.
std::string ReadAttachment(const std::string& path)
{
    if (gVelaApp != nullptr)
    {
        Buffer buffer;
        if (!gVelaApp->ReadBufferFromFile(path, &buffer, true) || buffer.GetDataLen() <= 0)
            return std::string();
        // Built from pointer and length, so zero bytes inside the file are kept.
        return std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()),
                           static_cast<size_t>(buffer.GetDataLen()));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The standard boundary, or, when any value holds it, the first of its longer forms that none
// holds.
std::string BoundaryFor(const std::vector<FormPart>& parts)
{
    auto heldBy = [&](const std::string& boundary)
    {
        for (const FormPart& part : parts)
        {
            if (part.value.find(boundary) != std::string::npos ||
                part.disposition.find(boundary) != std::string::npos)
                return true;
        }
        return false;
    };
    std::string boundary = kCrashReportBoundary;
    // The suffix is hexadecimal: the first retry appends "1", the tenth "a". Finite data can hold
    // only finitely many of these forms, so the loop ends.
    for (uint32_t suffix = 1; heldBy(boundary); ++suffix)
        boundary = kCrashReportBoundary + StrFormat("%x", suffix);
    return boundary;
}
} // namespace

std::string BuildCrashReportRequest()
{
    std::vector<FormPart> parts;
    for (const auto& [name, value] : CrashCatcher::reportFields)
        parts.push_back({"name=\"" + name + "\"", "", value});
    parts.push_back({"name=\"prod\"", "", CrashCatcher::productName});
    parts.push_back({"name=\"version\"", "", CrashCatcher::productVersion});
    parts.push_back({"name=\"usertext\"", "", CrashCatcher::userText});
    parts.push_back({"name=\"errortitle\"", "", CrashCatcher::errorTitle});
    parts.push_back({"name=\"errortext\"", "", CrashCatcher::errorText});
    // A file that cannot be read still produces this part, with an empty value.
    if (CrashCatcher::hasAttachment)
        parts.push_back({"name=\"demofile\"; filename=\"lumbra.dmo\"", "application/octet-stream",
                         ReadAttachment(CrashCatcher::attachmentPath)});

    const std::string boundary = BoundaryFor(parts);
    std::string body;
    for (const FormPart& part : parts)
    {
        body +=
            "--" + boundary + "\r\nContent-Disposition: form-data; " + part.disposition + "\r\n";
        if (!part.contentType.empty())
            body += "Content-Type: " + part.contentType + "\r\n";
        // The empty line closes the part's headers. The line end after the value belongs to the
        // delimiter that follows, not to the value.
        body += "\r\n" + part.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";

    std::string request = "POST /amplex_error.php HTTP/1.1\r\nContent-Type: "
                          "multipart/form-data; boundary=" +
                          boundary;
    request += "\r\nUser-Agent: Mozilla/4.0 (compatible; lumbra)\r\n";
    request += "Host: " + CrashCatcher::reportHost + "\r\n";
    // Counts the body alone, from the first delimiter through the line end after the closing one.
    request += StrFormat("Content-Length: %d\r\n", static_cast<int>(body.size()));
    request += "Connection: close\r\n";
    request += "\r\n";
    request += body;
    return request;
}

void CrashReportUpload()
{
    gHTTPTransfer.SendRawRequest(CrashCatcher::reportHost, BuildCrashReportRequest());
}

} // namespace Vela
