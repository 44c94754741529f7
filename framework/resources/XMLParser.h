#pragma once

#include "framework/resources/XMLElement.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Vela
{

// Replaces the character entities of the manifest's XML subset.
std::string XMLDecodeString(const std::string& text);

// Pull reader for the small XML subset the resource manifest is written in:
// one start tag, end tag, text or instruction per call, with checked nesting.
class XMLParser
{
public:
    XMLParser() = default;
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;
    virtual ~XMLParser();

    bool OpenFile(const std::string& fileName);
    void Init();
    void Fail(const std::string& text);

    // False at the end of the input (HasFailed clear) or on an error (set).
    bool NextElement(XMLElement* element);

    bool HasFailed() const { return mHasFailed; }
    std::string GetErrorText() const { return mErrorText; }
    std::string GetFileName() const { return mFileName; }
    int GetCurrentLineNum() const { return mLineNum; }

    // True when the name was new; an existing name gets the new value.
    static bool AddAttribute(XMLElement* element, const std::string& name,
                             const std::string& value);

private:
    struct ReadState;
    enum class Step
    {
        Continue,
        Finish,
        Failed
    };

    int ReadChar();
    void PushBack(const std::string& text);
    Step ReadCommentChar(XMLElement* element, unsigned char c);
    Step ReadInstructionChar(XMLElement* element, unsigned char c);
    Step ReadMarkupChar(ReadState& state, XMLElement* element, unsigned char c);
    void AddContentChar(ReadState& state, XMLElement* element, unsigned char c);
    void FlushAttribute(ReadState& state, XMLElement* element);
    Step EndStartTag(ReadState& state, XMLElement* element);
    Step EndEndTag(XMLElement* element);

    std::string mFileName;
    std::string mErrorText;
    int mLineNum = 0;
    FILE* mFile = nullptr;
    bool mHasFailed = false;
    std::vector<char> mPushback;
    std::string mSection;
};

} // namespace Vela
