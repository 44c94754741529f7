/*
 * Reads font descriptor text and runs it command by command. LoadDescriptor strips comments and
 * gathers characters up to a separator, RunCommand records the position, and ParseDescriptorLine
 * builds a tree of elements and passes it to HandleCommand. The DataTo methods then turn
 * parameters into strings, lists or numbers, looking names up in mDefineMap. Failure travels up as
 * false, in many cases with a message in mError, and stops the load.
 */
#include "framework/fonts/DescParser.h"

#include "framework/app/StringUtils.h"
#include "framework/fonts/SingleDataElement.h"
#include "platform/file/StdioFile.h"

#include <cctype>
#include <cstdio>

namespace Vela
{

namespace
{

// A comma counts as a blank, so "a, b" and "a b" give the same elements and repeated commas add
// none.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == ',';
}

// Nesting depth of an element: 0 for a single, 1 + the deepest child for a list.
int ListDepth(const DataElement* element)
{
    if (!element->mIsList)
        return 0;
    int deepest = 0;
    for (const auto& child : static_cast<const ListDataElement*>(element)->mElementVector)
    {
        int depth = ListDepth(child.get());
        if (depth > deepest)
            deepest = depth;
    }
    return deepest + 1;
}

// Reading state of one command of a descriptor file.
struct CommandReader
{
    // True until the first non-blank character of a line, the only place where # starts a comment.
    bool lineStart = true;
    bool comment = false;
    bool singleQuote = false;
    bool doubleQuote = false;
    // The last character was a backslash inside quotes, so the next one cannot open or close a
    // quote.
    bool escape = false;

    void Reset() { *this = CommandReader(); }
};

} // namespace

DescParser::~DescParser()
{
    mDefineMap.clear();
}

// Returns false so that a caller can record the message and fail in one statement.
bool DescParser::Error(const std::string& message)
{
    mError = message;
    return false;
}

// Looks names up in upper case, so mDefineMap must be keyed that way. The map keeps ownership of
// the element returned; null means the name is not defined.
DataElement* DescParser::GetDefine(const std::string& name)
{
    auto it = mDefineMap.find(StringToUpper(name));
    return it == mDefineMap.end() ? nullptr : it->second.get();
}

bool DescParser::RunCommand(std::string* command, int line)
{
    bool ok = true;
    if (!command->empty())
    {
        // Line and text are set only while the command runs, and are cleared again even if it
        // fails.
        mCurrentLineNum = line;
        mCurrentLine = *command;
        ok = ParseDescriptorLine(*command);
        mCurrentLineNum = 0;
        mCurrentLine.clear();
    }
    command->clear();
    return ok;
}

bool DescParser::LoadDescriptor(const std::string& path)
{
    mError.clear();
    mCurrentLineNum = 0;
    // The count of copied elements covers one whole load, not a single command.
    mElementsMade = 0;
    FILE* file = PlatformOpenFile(path.c_str(), "r");
    // mError stays empty here, so a file that did not open gives no message.
    if (file == nullptr)
        return false;

    CommandReader state;
    std::string command;
    int linesRead = 0;
    int commandLine = 0;
    bool ok = true;
    // An int, so that EOF stays distinct from a byte of 0xFF.
    int read;
    while (ok && (read = fgetc(file)) != EOF)
    {
        char c = static_cast<char>(read);
        if (c == '\r')
            continue;
        // Counted before comments and blank lines are skipped, which keeps later line numbers
        // right.
        if (c == '\n')
            ++linesRead;
        if (state.comment)
        {
            if (c == '\n')
            {
                state.comment = false;
                state.lineStart = true;
            }
            continue;
        }
        // Leading blanks and empty lines are dropped without ending a command, so a command may
        // run over several lines.
        if (state.lineStart)
        {
            if (c == ' ' || c == '\t' || c == '\n')
                continue;
            state.lineStart = false;
            if (c == '#')
            {
                state.comment = true;
                continue;
            }
        }
        // Quotes are followed here just to keep a semicolon inside them from ending the command.
        // The quotes and backslashes still go into the text, for ParseToList to interpret.
        bool inQuotes = state.singleQuote || state.doubleQuote;
        if (state.escape)
            state.escape = false;
        else if (inQuotes && c == '\\')
            state.escape = true;
        else if (c == '\'' && !state.doubleQuote)
            state.singleQuote = !state.singleQuote;
        else if (c == '"' && !state.singleQuote)
            state.doubleQuote = !state.doubleQuote;
        else if (c == ';' && !inQuotes && (mCmdSep & CMDSEP_SEMICOLON))
        {
            ok = RunCommand(&command, commandLine);
            // The rest of the line counts as a fresh start, so a # after the semicolon can open a
            // comment.
            state.Reset();
            continue;
        }
        // Records the line of the command's first character. linesRead counts finished lines,
        // hence the 1.
        if (command.empty())
            commandLine = linesRead + 1;
        command += c;
        if (c == '\n')
            state.lineStart = true;
    }
    // The last command needs no semicolon. Without the semicolon flag, the whole file arrives here
    // as one command.
    if (ok)
        ok = RunCommand(&command, commandLine);
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    fclose(file);
    return ok;
}

bool DescParser::ParseDescriptorLine(const std::string& command)
{
    ListDataElement params;
    size_t position = 0;
    if (!ParseToList(command, &params, false, &position))
        return false;
    // Text holding nothing but separators is accepted and does nothing.
    if (params.size() == 0)
        return true;
    if (params[0]->mIsList)
        return Error("Missing Command");
    return HandleCommand(params);
}

// Entry point for callers: a null position means starting at the beginning, and nesting is counted
// from 0.
bool DescParser::ParseToList(const std::string& text, ListDataElement* list, bool expectListEnd,
                             size_t* position)
{
    size_t start = 0;
    return ParseToList(text, list, expectListEnd, position != nullptr ? position : &start, 0);
}

// Parses until the text ends or, for a nested list, until its closing bracket. All levels share
// one position, so after "(b c)" in "a (b c) d" the outer call goes on at the blank before d.
bool DescParser::ParseToList(const std::string& text, ListDataElement* list, bool expectListEnd,
                             size_t* position, int depth)
{
    SingleDataElement* token = nullptr;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool escape = false;
    auto addChar = [&](char c)
    {
        // The token is made at its first character and handed to the list at once, so the list
        // frees it if parsing fails. The pointer here merely marks where to add text.
        if (token == nullptr)
        {
            token = new SingleDataElement();
            list->Append(token);
        }
        token->mString += c;
    };

    while (*position < text.size())
    {
        char c = text[(*position)++];
        // The backslash is dropped and the character after it is taken as plain text, even if it
        // is a quote, bracket or separator.
        if (escape)
        {
            addChar(c);
            escape = false;
        }
        else if (c == '\\')
            escape = true;
        else if (c == '\'' && !doubleQuote)
        {
            // The quote stays in the token, since it later tells a string from a name; Unquote
            // removes it.
            singleQuote = !singleQuote;
            addChar(c);
        }
        else if (c == '"' && !singleQuote)
        {
            doubleQuote = !doubleQuote;
            addChar(c);
        }
        else if (singleQuote || doubleQuote)
            addChar(c);
        else if (c == ')')
        {
            if (expectListEnd)
                return true;
            return Error("Unexpected List End");
        }
        else if (c == '(')
        {
            // A list must be separated from the token before it: "a (b)" is accepted, "a(b)" is
            // not.
            if (token != nullptr)
                return Error("Unexpected List Start");
            // Bounds the recursion here and in the methods that later walk the tree.
            if (depth >= kMaxListDepth)
                return Error("List Nesting Too Deep");
            auto* child = new ListDataElement();
            list->Append(child);
            if (!ParseToList(text, child, true, position, depth + 1))
                return false;
        }
        else if (IsSeparator(c))
            token = nullptr;
        else
            addChar(c);
    }
    // Quotes are checked before the list, because an open quote swallows the closing bracket and
    // is the real cause.
    if (singleQuote)
        return Error("Unterminated Single Quotes");
    if (doubleQuote)
        return Error("Unterminated Double Quotes");
    if (expectListEnd)
        return Error("Unterminated List");
    return true;
}

// Tells by the first character whether a token stands for itself: a digit, a sign or a quote.
// Anything else is treated as a name, so a define starting with a digit could not be reached from
// a list.
bool DescParser::IsLiteralToken(const std::string& text)
{
    if (text.empty())
        return false;
    char c = text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

// Drops quotes of the opening kind, but keeps the second of two in a row, so 'it''s' becomes it's.
// The other kind of quote is ordinary text.
std::string DescParser::Unquote(const std::string& text)
{
    if (text.empty() || !IsQuote(text[0]))
        return text;
    char quote = text[0];
    std::string result;
    bool afterDroppedQuote = false;
    for (char c : text)
    {
        if (c == quote && !afterDroppedQuote)
        {
            afterDroppedQuote = true;
            continue;
        }
        result += c;
        afterDroppedQuote = false;
    }
    return result;
}

// Counts an element and everything below it: (a (b c)) is 5, lists included. It stops once past
// the limit, so a result above the limit means "too many" and may be less than the true count.
size_t DescParser::ElementCount(const DataElement* element, size_t limit)
{
    size_t count = 1;
    if (!element->mIsList)
        return count;
    for (const auto& child : static_cast<const ListDataElement*>(element)->mElementVector)
    {
        if (count > limit)
            break;
        count += ElementCount(child.get(), limit - count);
    }
    return count;
}

bool DescParser::MakeElements(size_t count)
{
    // Compared by subtraction, so a huge count cannot overflow a sum. This relies on mElementsMade
    // not exceeding kMaxElements.
    if (count > kMaxElements - mElementsMade)
        return Error("List Too Large");
    mElementsMade += count;
    return true;
}

// Counts only what defines would add to a copy of the list; its own literals and brackets are not
// charged. An unknown name adds nothing here and is reported later by DerefList.
size_t DescParser::DerefCount(const ListDataElement& source, size_t limit)
{
    size_t count = 0;
    for (const auto& element : source.mElementVector)
    {
        if (count > limit)
            break;
        if (element->mIsList)
        {
            count += DerefCount(*static_cast<const ListDataElement*>(element.get()), limit - count);
            continue;
        }
        const std::string& text = static_cast<const SingleDataElement*>(element.get())->mString;
        if (text.empty() || IsLiteralToken(text))
            continue;
        if (const DataElement* value = GetDefine(text))
            count += ElementCount(value, limit - count);
    }
    return count;
}

bool DescParser::DerefList(const ListDataElement& source, ListDataElement* dest)
{
    // Counted before anything is copied, so a list too large costs nothing.
    size_t limit = kMaxElements - mElementsMade;
    if (!MakeElements(DerefCount(source, limit)))
        return false;
    return DerefList(source, dest, 1);
}

// Copies a list with its names resolved. If NUM is defined as 5, (NUM 'x' 3) becomes (5 x 3). A
// define's value is copied as it is stored, so names inside it are not looked up again.
bool DescParser::DerefList(const ListDataElement& source, ListDataElement* dest, int depth)
{
    for (const auto& element : source.mElementVector)
    {
        if (element->mIsList)
        {
            if (depth >= kMaxListDepth)
                return Error("List Nesting Too Deep");
            // Attached before it is filled, so dest owns the child even if the recursion fails.
            auto* child = new ListDataElement();
            dest->Append(child);
            if (!DerefList(*static_cast<const ListDataElement*>(element.get()), child, depth + 1))
                return false;
            continue;
        }
        const std::string& text = static_cast<const SingleDataElement*>(element.get())->mString;
        if (text.empty())
            continue;
        if (IsQuote(text[0]))
            dest->Append(new SingleDataElement(Unquote(text)));
        else if (IsLiteralToken(text))
            dest->Append(element->Duplicate());
        else
        {
            DataElement* value = GetDefine(text);
            if (value == nullptr)
                return Error("Unable to Dereference \"" + text + "\"");
            // Defines may hold lists, so a copy can nest deeper than the text shows.
            if (depth + ListDepth(value) > kMaxListDepth)
                return Error("List Nesting Too Deep");
            dest->Append(value->Duplicate());
        }
    }
    return true;
}

// A list is copied with its names resolved. A single element must name a defined list, whose
// children are copied into dest; otherwise the result is false without a message.
bool DescParser::DataToList(const DataElement* element, ListDataElement* dest)
{
    if (element->mIsList)
        return DerefList(*static_cast<const ListDataElement*>(element), dest);
    DataElement* value = GetDefine(static_cast<const SingleDataElement*>(element)->mString);
    if (value == nullptr || !value->mIsList)
        return false;
    if (!MakeElements(ElementCount(value, kMaxElements - mElementsMade) - 1))
        return false;
    for (const auto& child : static_cast<ListDataElement*>(value)->mElementVector)
        dest->Append(child->Duplicate());
    return true;
}

// A name with no define is not an error: its own text is returned, unquoted. Lists are refused,
// whether written out or reached through a define.
bool DescParser::DataToString(const DataElement* element, std::string* out)
{
    out->clear();
    if (element->mIsList)
        return false;
    const std::string* text = &static_cast<const SingleDataElement*>(element)->mString;
    if (DataElement* value = GetDefine(*text))
    {
        if (value->mIsList)
            return false;
        text = &static_cast<SingleDataElement*>(value)->mString;
    }
    *out = Unquote(*text);
    return true;
}

// Accepts a written list or the name of a defined one. The first is resolved into a temporary
// list, while the second is read in place, with its strings left as stored.
bool DescParser::DataToStringVector(const DataElement* element, std::vector<std::string>* out)
{
    out->clear();
    ListDataElement derefed;
    const ListDataElement* list = nullptr;
    if (element->mIsList)
    {
        if (!DerefList(*static_cast<const ListDataElement*>(element), &derefed))
            return false;
        list = &derefed;
    }
    else
    {
        const std::string& name = static_cast<const SingleDataElement*>(element)->mString;
        DataElement* value = GetDefine(name);
        if (value == nullptr)
            return Error("Unable to Dereference \"" + name + "\"");
        if (!value->mIsList)
            return false;
        list = static_cast<ListDataElement*>(value);
        if (!MakeElements(list->size()))
            return false;
    }
    for (const auto& child : list->mElementVector)
    {
        if (child->mIsList)
        {
            // Strings gathered before the nested list are dropped, so a failed call returns none.
            out->clear();
            return false;
        }
        out->push_back(static_cast<SingleDataElement*>(child.get())->mString);
    }
    return true;
}

// Shared by the int and double versions, which supply the conversion. One text that does not
// convert fails the whole call and empties the output.
template <typename Number>
bool DescParser::DataToNumberVector(const DataElement* element, std::vector<Number>* out,
                                    bool (*convert)(const std::string&, Number&))
{
    out->clear();
    std::vector<std::string> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    for (const std::string& text : texts)
    {
        Number value = 0;
        if (!convert(text, value))
        {
            out->clear();
            return false;
        }
        out->push_back(value);
    }
    return true;
}

bool DescParser::DataToIntVector(const DataElement* element, std::vector<int>* out)
{
    return DataToNumberVector(element, out, &StringToInt);
}

bool DescParser::DataToDoubleVector(const DataElement* element, std::vector<double>* out)
{
    return DataToNumberVector(element, out, &StringToDouble);
}

// Writes an element back as text, nested lists included, such as (a, (b, c)). Tokens appear as
// stored, with names unresolved.
std::string DescParser::ElementToString(const DataElement* element)
{
    if (!element->mIsList)
        return static_cast<const SingleDataElement*>(element)->mString;
    std::string text = "(";
    const auto& children = static_cast<const ListDataElement*>(element)->mElementVector;
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += ElementToString(children[i].get());
    }
    return text + ")";
}

} // namespace Vela
