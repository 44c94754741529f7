/*
 * Reads XML from a file one item at a time, character by character. NextElement clears the
 * element, makes a fresh ReadState and passes characters to the comment, instruction or markup
 * reader, chosen by the type found so far, until one returns Finish or Failed. Characters in
 * mPushback are read before the file; this lets text end at the next tag and gives a self-closing
 * tag an end item of its own. mSection holds the open tags as a path, which start tags extend and
 * end tags must match.
 */
#include "framework/resources/XMLParser.h"
#include "platform/file/StdioFile.h"

#include <cctype>

namespace Vela
{

namespace
{

// The unsigned parameter keeps bytes above 127 within the range that std::isspace accepts.
bool IsSpace(unsigned char c)
{
    return std::isspace(c) != 0;
}

bool EndsWith(const std::string& text, char c)
{
    return !text.empty() && text.back() == c;
}

// An unknown name gives '&', and the name itself is dropped.
char DecodeEntity(const std::string& name)
{
    static const struct
    {
        const char* name;
        char value;
    } kEntities[] = {{"lt", '<'},    {"amp", '&'},  {"gt", '>'}, {"quot", '"'},
                     {"apos", '\''}, {"nbsp", ' '}, {"cr", '\n'}};
    for (const auto& entity : kEntities)
    {
        if (name == entity.name)
            return entity.value;
    }
    return '&';
}

} // namespace

std::string XMLDecodeString(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // An '&' with no ';' after it is kept as plain text.
        size_t end = text[i] == '&' ? text.find(';', i + 1) : std::string::npos;
        if (end == std::string::npos)
        {
            result += text[i];
            continue;
        }
        result += DecodeEntity(text.substr(i + 1, end - i - 1));
        // Going on behind the ';' means the result is not decoded a second time: "&amp;lt;"
        // becomes "&lt;".
        i = end;
    }
    return result;
}

// Flags and buffers of the item being read; fresh for every item.
struct XMLParser::ReadState
{
    bool inQuote = false;
    // White space is only noted here and acted on when more content comes, so trailing space
    // leaves no mark.
    bool spacePending = false;
    // Lets an empty quoted value count as complete: after id="" the next name starts a new
    // attribute.
    bool quoteClosed = false;
    bool inAttributes = false;
    bool inValue = false;
    std::string attributeName;
    std::string attributeValue;
    // Set when the tag ends, to find the value that may carry the closing '/'.
    std::string lastAttributeName;
};

XMLParser::~XMLParser()
{
    if (mFile != nullptr)
        fclose(mFile);
}

// A failed open resets the line but keeps the former file name; a successful one clears an earlier
// failure through Init.
bool XMLParser::OpenFile(const std::string& fileName)
{
    if (mFile != nullptr)
        fclose(mFile);
    mFile = PlatformOpenFile(fileName.c_str(), "r");
    if (mFile == nullptr)
    {
        mLineNum = 0;
        Fail("Unable to open file " + fileName);
        return false;
    }
    mFileName = fileName;
    Init();
    return true;
}

void XMLParser::Init()
{
    mSection.clear();
    mLineNum = 1;
    mHasFailed = false;
    mErrorText.clear();
}

void XMLParser::Fail(const std::string& text)
{
    mHasFailed = true;
    mErrorText = text;
}

// A repeated name keeps the last value; the result tells whether the name was new.
bool XMLParser::AddAttribute(XMLElement* element, const std::string& name, const std::string& value)
{
    auto [it, inserted] = element->mAttributes.insert_or_assign(name, value);
    (void)it;
    return inserted;
}

int XMLParser::ReadChar()
{
    if (!mPushback.empty())
    {
        // The unsigned step keeps a 0xFF byte apart from EOF. Characters put back do not touch
        // mLineNum.
        unsigned char c = static_cast<unsigned char>(mPushback.back());
        mPushback.pop_back();
        return c;
    }
    if (mFile == nullptr)
        return EOF;
    int c = fgetc(mFile);
    if (c == '\r')
    {
        // Text mode: a carriage-return/line-feed pair reads as one line feed.
        int next = fgetc(mFile);
        // A '\r' on its own is kept, and the character read ahead goes back to the file.
        if (next == '\n')
            c = '\n';
        else if (next != EOF)
            ungetc(next, mFile);
    }
    if (c == '\n')
        ++mLineNum;
    return c;
}

void XMLParser::PushBack(const std::string& text)
{
    // Characters are taken from the end of mPushback, so the text goes in backwards: "ab" is
    // stored as "ba".
    for (size_t i = text.size(); i > 0; --i)
        mPushback.push_back(text[i - 1]);
}

bool XMLParser::NextElement(XMLElement* element)
{
    for (;;)
    {
        element->mType = XMLElement::TYPE_NONE;
        // Taken before the item is read, so a start tag carries the path around it, and an end tag
        // a path that still includes itself.
        element->mSection = mSection;
        element->mValue.clear();
        element->mInstruction.clear();
        element->mAttributes.clear();
        ReadState state;

        Step step = Step::Continue;
        while (step == Step::Continue)
        {
            int read = ReadChar();
            if (read == EOF)
            {
                // Nothing but white space since the last item is a normal end, reported as false
                // without a failure. An item cut off midway, trailing text included, is an error.
                if (element->mType == XMLElement::TYPE_NONE)
                    return false;
                Fail("Unexpected End of File");
                return false;
            }
            unsigned char c = static_cast<unsigned char>(read);
            if (element->mType == XMLElement::TYPE_COMMENT)
                step = ReadCommentChar(element, c);
            else if (element->mType == XMLElement::TYPE_INSTRUCTION)
                step = ReadInstructionChar(element, c);
            else
                step = ReadMarkupChar(state, element, c);
        }
        if (step == Step::Failed)
            return false;

        // Decoding waits until here, so the section path and the end tags are compared as written
        // in the file.
        element->mValue = XMLDecodeString(element->mValue);
        // A comment is swallowed by starting over with a cleared element.
        if (element->mType != XMLElement::TYPE_COMMENT)
            return true;
    }
}

XMLParser::Step XMLParser::ReadCommentChar(XMLElement* element, unsigned char c)
{
    std::string& text = element->mInstruction;
    text += static_cast<char>(c);
    size_t size = text.size();
    // The size test keeps the look back inside the buffer. "note -->" is cut to "note ".
    if (c == '>' && size >= 3 && text[size - 2] == '-' && text[size - 3] == '-')
    {
        text.resize(size - 3);
        return Step::Finish;
    }
    return Step::Continue;
}

XMLParser::Step XMLParser::ReadInstructionChar(XMLElement* element, unsigned char c)
{
    // The name goes to mValue up to the first space. That space makes mInstruction non-empty, so
    // the rest follows it there.
    std::string& target =
        element->mInstruction.empty() && !IsSpace(c) ? element->mValue : element->mInstruction;
    target += static_cast<char>(c);
    size_t size = target.size();
    if (c == '>' && size >= 2 && target[size - 2] == '?')
    {
        target.resize(size - 2);
        return Step::Finish;
    }
    return Step::Continue;
}

XMLParser::Step XMLParser::ReadMarkupChar(ReadState& state, XMLElement* element, unsigned char c)
{
    int& type = element->mType;
    bool inTag = type == XMLElement::TYPE_START || type == XMLElement::TYPE_END;
    if (c == '"')
    {
        state.inQuote = !state.inQuote;
        if (!state.inQuote)
            state.quoteClosed = true;
        // Quote marks are dropped inside tags and kept in text.
        if (!inTag)
            AddContentChar(state, element, c);
        return Step::Continue;
    }
    // Within quotes '<', '>' and white space are content, so they neither end the item nor split
    // an attribute.
    if (state.inQuote)
    {
        AddContentChar(state, element, c);
        return Step::Continue;
    }
    if (c == '<')
    {
        if (type == XMLElement::TYPE_TEXT)
        {
            // The '<' belongs to the next item, so it goes back and the text ends here.
            mPushback.push_back('<');
            return Step::Finish;
        }
        if (inTag)
        {
            Fail("Unexpected '<'");
            return Step::Failed;
        }
        type = XMLElement::TYPE_START;
        return Step::Continue;
    }
    if (c == '>')
    {
        if (type == XMLElement::TYPE_START)
            return EndStartTag(state, element);
        if (type == XMLElement::TYPE_END)
            return EndEndTag(element);
        Fail("Unexpected '>'");
        return Step::Failed;
    }
    // An empty mValue means the name has not begun, so a '/' later in the tag is not taken for an
    // end tag.
    if (type == XMLElement::TYPE_START && element->mValue.empty() && (c == '/' || c == '?'))
    {
        type = c == '/' ? XMLElement::TYPE_END : XMLElement::TYPE_INSTRUCTION;
        return Step::Continue;
    }
    if (IsSpace(c))
    {
        // Space before the first character is ignored, so indentation between tags makes no text
        // item.
        if (!element->mValue.empty())
            state.spacePending = true;
        // The space after "!--" is what turns the tag into a comment.
        if (type == XMLElement::TYPE_START && element->mValue == "!--")
            type = XMLElement::TYPE_COMMENT;
        return Step::Continue;
    }
    // White space was handled above, so this catches the remaining control characters; bytes above
    // 127 pass.
    if (c < 0x21)
    {
        Fail("Illegal Character");
        return Step::Failed;
    }
    AddContentChar(state, element, c);
    return Step::Continue;
}

void XMLParser::AddContentChar(ReadState& state, XMLElement* element, unsigned char c)
{
    if (element->mType == XMLElement::TYPE_NONE)
        element->mType = XMLElement::TYPE_TEXT;
    if (element->mType != XMLElement::TYPE_START)
    {
        // A run of unquoted spaces shrinks to one, written only when more content follows.
        if (state.spacePending)
        {
            element->mValue += ' ';
            state.spacePending = false;
        }
        element->mValue += static_cast<char>(c);
        return;
    }

    // The first space after the tag name opens the attributes. A later one ends an attribute only
    // if no '=' follows the name or the value is complete, so id = "x" reads like id="x".
    if (state.spacePending)
    {
        if (!state.inAttributes)
        {
            state.inAttributes = true;
            state.inValue = false;
        }
        else if ((!state.inValue && c != '=') ||
                 (state.inValue && (!state.attributeValue.empty() || state.quoteClosed)))
        {
            FlushAttribute(state, element);
        }
        state.spacePending = false;
    }
    if (!state.inAttributes)
        element->mValue += static_cast<char>(c);
    else if (c == '=')
    {
        state.inValue = true;
        state.quoteClosed = false;
    }
    else if (state.inValue)
        state.attributeValue += static_cast<char>(c);
    else
        state.attributeName += static_cast<char>(c);
}

void XMLParser::FlushAttribute(ReadState& state, XMLElement* element)
{
    // A name without '=' is stored with an empty value, which is enough for a flag such as nopal.
    AddAttribute(element, XMLDecodeString(state.attributeName),
                 XMLDecodeString(state.attributeValue));
    state.attributeName.clear();
    state.attributeValue.clear();
    state.lastAttributeName.clear();
    state.inValue = false;
}

XMLParser::Step XMLParser::EndStartTag(ReadState& state, XMLElement* element)
{
    bool selfClosing = false;
    // The closing '/' can arrive in three places: as a name of its own after a space, at the end
    // of the last value as in id="x"/, or at the end of the tag name when there are no attributes.
    // In the last two it is cut off again.
    if (state.attributeName == "/")
        selfClosing = true;
    else
    {
        if (!state.attributeName.empty())
        {
            state.lastAttributeName = XMLDecodeString(state.attributeName);
            AddAttribute(element, state.lastAttributeName, XMLDecodeString(state.attributeValue));
            state.attributeName.clear();
            state.attributeValue.clear();
        }
        if (!state.lastAttributeName.empty())
        {
            std::string& value = element->mAttributes[state.lastAttributeName];
            if (EndsWith(value, '/'))
            {
                value.pop_back();
                selfClosing = true;
            }
        }
        else if (EndsWith(element->mValue, '/'))
        {
            element->mValue.pop_back();
            selfClosing = true;
        }
    }
    if (selfClosing)
    {
        // The end tag is fed back as characters, so the next call returns an ordinary end item and
        // shortens mSection. The name must have lost its '/' by now.
        PushBack("</" + element->mValue + ">");
        state.attributeName.clear();
    }
    // Inside "ResourceManifest" the tag "Resources" makes the path "ResourceManifest/Resources".
    if (!mSection.empty())
        mSection += '/';
    mSection += element->mValue;
    return Step::Finish;
}

XMLParser::Step XMLParser::EndEndTag(XMLElement* element)
{
    size_t slash = mSection.rfind('/');
    if (slash == std::string::npos && mSection.empty())
    {
        Fail("Unexpected End");
        return Step::Failed;
    }
    // Without a slash only one tag is open and its name starts at 0. With "A/B" the slash is at 1,
    // the name is "B", and "A" is left after the erase.
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string innermost = mSection.substr(nameStart);
    if (innermost != element->mValue)
    {
        Fail("End '" + element->mValue + "' Doesn't Match Start '" + innermost + "'");
        return Step::Failed;
    }
    mSection.erase(slash == std::string::npos ? 0 : slash);
    return Step::Finish;
}

} // namespace Vela
