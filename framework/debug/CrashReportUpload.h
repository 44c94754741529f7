#pragma once

#include <string>

namespace Vela
{

// The multipart form's boundary, unless the data holds it.
constexpr const char* kCrashReportBoundary = "---------------------------7d3e1f30eec";

// The whole HTTP/1.1 POST of the crash report, built from the crash catcher's state: the
// application's extra fields, product name and version, the user's text, the report's title
// and text and, when there is one, the attached file.
std::string BuildCrashReportRequest();

// The upload thread's work: builds the request and hands it to the global transfer, which
// sends it to the reporting host; the progress window follows the result.
void CrashReportUpload();

} // namespace Vela
