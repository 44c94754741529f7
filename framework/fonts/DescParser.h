#pragma once

#include "framework/fonts/DataElement.h"
#include "framework/fonts/ListDataElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vela
{

// Reader of the font descriptor language: splits a file into commands,
// tokenizes them into data elements, keeps the defines and converts
// parameters. The commands themselves belong to the derived class.
class DescParser
{
public:
    enum
    {
        CMDSEP_SEMICOLON = 1
    };
    // Deeper lists are refused: descriptor files are outside input.
    static constexpr int kMaxListDepth = 64;
    // Copies of defines a descriptor may make in all, counted in elements:
    // defines of defines grow geometrically, so their size is bounded too. A
    // layer of 256 glyphs with widths and offsets copies about 3,000.
    static constexpr size_t kMaxElements = 32768;

    int mCmdSep = CMDSEP_SEMICOLON;
    std::string mError;
    int mCurrentLineNum = 0;
    std::string mCurrentLine;
    std::map<std::string, std::unique_ptr<DataElement>> mDefineMap;
    // Elements copied from defines since the descriptor started loading.
    size_t mElementsMade = 0;

    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
    virtual ~DescParser();

    virtual bool Error(const std::string& message);
    virtual DataElement* GetDefine(const std::string& name);
    virtual bool HandleCommand(const ListDataElement& params) = 0;

    bool LoadDescriptor(const std::string& path);
    bool ParseDescriptorLine(const std::string& command);
    bool ParseToList(const std::string& text, ListDataElement* list, bool expectListEnd,
                     size_t* position);

    bool DerefList(const ListDataElement& source, ListDataElement* dest);
    bool DataToList(const DataElement* element, ListDataElement* dest);
    bool DataToString(const DataElement* element, std::string* out);
    bool DataToStringVector(const DataElement* element, std::vector<std::string>* out);
    bool DataToIntVector(const DataElement* element, std::vector<int>* out);
    bool DataToDoubleVector(const DataElement* element, std::vector<double>* out);

    static std::string ElementToString(const DataElement* element);
    // Elements in an element and below it, counted up to limit + 1.
    static size_t ElementCount(const DataElement* element, size_t limit);
    static std::string Unquote(const std::string& text);
    static bool IsLiteralToken(const std::string& text);
    static bool IsQuote(char c) { return c == '\'' || c == '"'; }

protected:
    // Takes count elements from the bound before they are made; false, with
    // "List Too Large", when they would pass it.
    bool MakeElements(size_t count);

private:
    bool ParseToList(const std::string& text, ListDataElement* list, bool expectListEnd,
                     size_t* position, int depth);
    bool DerefList(const ListDataElement& source, ListDataElement* dest, int depth);
    bool RunCommand(std::string* command, int line);
    // The elements DerefList would copy from defines, counted up to limit + 1.
    size_t DerefCount(const ListDataElement& source, size_t limit);
    // Every text of the list converted, or an empty vector and false.
    template <typename Number>
    bool DataToNumberVector(const DataElement* element, std::vector<Number>* out,
                            bool (*convert)(const std::string&, Number&));
};

} // namespace Vela
