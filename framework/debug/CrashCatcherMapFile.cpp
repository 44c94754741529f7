#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/debug/CrashCatcher.h"
#include "platform/file/FindFile.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace Vela
{

namespace
{
// A map file is outside input: every part of reading it is bounded.
constexpr size_t kMaxLineLength = 4095;
constexpr size_t kMaxMapBytes = 256 * 1024 * 1024;
constexpr size_t kMaxLines = 8 * 1024 * 1024;
constexpr size_t kMaxEntries = 4 * 1024 * 1024;
constexpr size_t kMaxReplacements = 100000;
constexpr size_t kMaxReportLength = 16 * 1024 * 1024;

using Key = std::pair<uint32_t, uint32_t>; // section, offset

struct LineEntry
{
    std::string file;
    int32_t line = 0;
};

using SymbolTable = std::map<Key, std::string>;
using LineTable = std::map<Key, LineEntry>;

// The map file's lines, read from memory: one line without its line end per call; false at
// the end, or at a line longer than a line may be (which ends the reading, as a failed read
// does).
class LineReader
{
public:
    explicit LineReader(const std::string& bytes) : mBytes(bytes) {}

    bool Next(std::string& line)
    {
        if (mPos >= mBytes.size())
            return false;
        size_t end = mBytes.find('\n', mPos);
        if (end == std::string::npos)
            end = mBytes.size();
        size_t length = end - mPos;
        if (length > 0 && mBytes[mPos + length - 1] == '\r')
            --length;
        if (length > kMaxLineLength)
            return false;
        line.assign(mBytes, mPos, length);
        mPos = end + 1;
        return true;
    }

private:
    const std::string& mBytes;
    size_t mPos = 0;
};

// The file's first bytes, up to the most a map file may hold.
std::string ReadMapFile(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char block[65536];
    size_t read;
    while (bytes.size() < kMaxMapBytes && (read = std::fread(block, 1, sizeof(block), file)) > 0)
        bytes.append(block, std::min(read, kMaxMapBytes - bytes.size()));
    std::fclose(file);
    return bytes;
}

// True when the text holds a section:offset address; such a text, put into the report,
// would be replaced again and again.
bool HoldsAddress(const std::string& text)
{
    uint32_t ignored = 0;
    for (size_t p = 4; p + 8 < text.size(); ++p)
    {
        if (text[p] == ':' && CrashCatcher::ParseHex(text.substr(p - 4, 4), ignored) &&
            CrashCatcher::ParseHex(text.substr(p + 1, 8), ignored))
            return true;
    }
    return false;
}

// The module the report names for the address at `start`: frame lines end with it, and the
// logical address follows its "Module: " line. Empty when the report does not say.
std::string ModuleOfAddress(const std::string& report, size_t start)
{
    const size_t found = start == 0 ? std::string::npos : report.rfind('\n', start - 1);
    const size_t lineStart = found == std::string::npos ? 0 : found + 1;
    const std::string logical = "Logical Address: ";
    if (report.compare(lineStart, logical.size(), logical) == 0)
    {
        if (lineStart < 2)
            return std::string();
        const size_t before = report.rfind('\n', lineStart - 2);
        const size_t previousStart = before == std::string::npos ? 0 : before + 1;
        const std::string module = "Module: ";
        if (report.compare(previousStart, module.size(), module) != 0)
            return std::string();
        return report.substr(previousStart + module.size(),
                             lineStart - 2 - previousStart - module.size());
    }
    const size_t after = start + 13;
    size_t lineEnd = report.find("\r\n", after);
    if (lineEnd == std::string::npos)
        lineEnd = report.size();
    if (lineEnd <= after + 1 || report[after] != ' ')
        return std::string();
    return report.substr(after + 1, lineEnd - after - 1);
}

// The entry at or below the key: the first one not below it, or the one before that when it
// is neither the table's first nor at exactly this offset.
template <typename Table> typename Table::const_iterator Nearest(const Table& table, Key key)
{
    auto entry = table.lower_bound(key);
    if (entry == table.end())
        return entry;
    if (entry != table.begin() && entry->first.second != key.second)
        --entry;
    return entry;
}
} // namespace

void CrashCatcher::ApplyMapFileSymbols(std::string& report)
{
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA("*.map", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const std::string mapName = found.cFileName;
    FindClose(search);
    const std::string bytes = ReadMapFile(mapName);
    LineReader reader(bytes);

    SymbolTable symbols;
    LineTable lines;
    std::string currentFile;
    std::string line;
    // The first line may name the program the map describes.
    std::string program;
    // The name as the library undecorates it, or as found.
    auto undecorate = [](const std::string& name)
    {
        char undecorated[4096];
        if (unDecorateSymbolName != nullptr &&
            unDecorateSymbolName(name.c_str(), undecorated, sizeof(undecorated), 0x388) != 0)
            return std::string(undecorated);
        return name;
    };
    for (size_t count = 0; count < kMaxLines && reader.Next(line); ++count)
    {
        if (count == 0 && !(line.size() > 5 && line[5] == ':') &&
            Trim(line).find(' ') == std::string::npos)
            program = FileNameOfPath(Trim(line));
        if (line.size() > 22 && line[5] == ':')
        {
            uint32_t section = 0;
            uint32_t offset = 0;
            if (!ParseHex(line.substr(1, 4), section) || !ParseHex(line.substr(6, 8), offset) ||
                line[20] != ' ')
                continue;
            const size_t blank = line.find(' ', 21);
            if (blank == std::string::npos || symbols.size() >= kMaxEntries)
                continue;
            // An undecorated C++ name has ':' only in pairs, which never read as an address.
            const std::string name = line.substr(21, blank - 21);
            if (HoldsAddress(name))
                continue;
            symbols[Key(section, offset)] = name;
            continue;
        }
        if (line.compare(0, 12, "Line numbers") == 0)
        {
            const size_t open = line.find('(');
            const size_t close = line.rfind(')');
            currentFile.clear();
            if (open != std::string::npos)
                currentFile = close != std::string::npos && close > open
                                  ? line.substr(open + 1, close - open - 1)
                                  : line.substr(open + 1);
            // Rows of a file whose name holds an address are not read.
            if (HoldsAddress(currentFile))
                currentFile.clear();
            continue;
        }
        if (!currentFile.empty() && line.size() == 80)
        {
            for (size_t start = 0; start < 80 && lines.size() < kMaxEntries; start += 20)
            {
                int32_t number = 0;
                const std::string lineText = Trim(line.substr(start, 6));
                StringToInt(lineText, number);
                uint32_t section = 0;
                uint32_t offset = 0;
                if (ParseHex(line.substr(start + 7, 4), section) &&
                    ParseHex(line.substr(start + 12, 8), offset))
                    lines[Key(section, offset)] = LineEntry{currentFile, number};
            }
        }
    }
    if (symbols.empty())
        return;

    size_t replacements = 0;
    for (size_t p = 0; p < report.size() && replacements < kMaxReplacements; ++p)
    {
        if (report[p] != ':' || p < 4 || p + 8 >= report.size())
            continue;
        uint32_t section = 0;
        uint32_t offset = 0;
        if (!ParseHex(report.substr(p - 4, 4), section) ||
            !ParseHex(report.substr(p + 1, 8), offset))
            continue;
        // The map describes one program: addresses the report places in another module stay.
        const std::string module = ModuleOfAddress(report, p - 4);
        if (!module.empty() && !program.empty() && module != program)
            continue;
        const Key key(section, offset);
        const auto symbol = Nearest(symbols, key);
        if (symbol == symbols.end() || symbol->first.first != section)
            continue;
        const uint32_t displacement = offset - symbol->first.second;
        if (displacement == 0xFFFFFFFF)
            continue;
        std::string text = undecorate(symbol->second);
        if (displacement != 0)
            text += StrFormat("+0x%X", displacement);
        const auto source = Nearest(lines, key);
        if (source != lines.end() && source->first.first == section)
            text += StrFormat("\r\n    %s line %d +0x%X", source->second.file.c_str(),
                              source->second.line, offset - source->first.second);
        if (report.size() - 13 + text.size() > kMaxReportLength)
            break;
        report.replace(p - 4, 13, text);
        ++replacements;
    }
}

} // namespace Vela
