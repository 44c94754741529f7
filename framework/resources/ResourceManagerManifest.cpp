/*
 * Reads the XML manifest into records without opening the resources they name. ReadManifestFile
 * creates the parser and finds the root tag, ReadManifest takes the Resources sections, and
 * ReadGroup hands each entry to its reader, which stores a record through ReadCommonEntry. The
 * current group, default path and id prefix are manager fields, so they shape the entries that
 * follow them. Errors go through Fail, which asks the parser for the place, so the parser must
 * live until the last of them is recorded.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/app/PathUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/resources/ResourceManagerFontRes.h"
#include "framework/resources/ResourceManagerImageRes.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "framework/resources/XMLParser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace Vela
{

namespace
{

// The pointer leads into the element and is lost when the next read clears the attributes.
const std::string* FindAttribute(const XMLElement& element, const char* name)
{
    auto it = element.mAttributes.find(name);
    return it == element.mAttributes.end() ? nullptr : &it->second;
}

// Presence alone counts: nopal="0" turns palettizing off just as nopal="1" does.
bool HasAttribute(const XMLElement& element, const char* name)
{
    return FindAttribute(element, name) != nullptr;
}

// The leading decimal integer of a text, 0 when there is none.
int LeadingInt(const char* text)
{
    // "12px" gives 12 and "px" gives 0. The result is clamped because long may be wider than int.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// "1,2,3": the leading integer of the text and of the text after each ','.
std::vector<int32_t> ReadIntList(const std::string& text)
{
    // An empty piece is kept as 0, so later values do not shift: "1,,3" gives 1, 0, 3 and "5,"
    // gives 5, 0.
    std::vector<int32_t> values;
    size_t start = 0;
    for (;;)
    {
        values.push_back(LeadingInt(text.c_str() + start));
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

// Letter case is ignored. An unknown name returns false and leaves *type unchanged.
bool ReadAnimType(const std::string& text, int32_t* type)
{
    static const struct
    {
        const char* name;
        int32_t type;
    } kTypes[] = {{"none", AnimType_None},
                  {"once", AnimType_Once},
                  {"loop", AnimType_Loop},
                  {"pingpong", AnimType_PingPong}};
    for (const auto& entry : kTypes)
    {
        if (strcasecmp(text.c_str(), entry.name) == 0)
        {
            *type = entry.type;
            return true;
        }
    }
    return false;
}

} // namespace

bool ResourceManager::ReadManifestFile(const std::string& path)
{
    mXMLParser = new XMLParser();
    // After a failed open the parser reports failure, so the loop and ReadManifest do nothing, and
    // the later Fail calls cannot replace this message.
    if (!mXMLParser->OpenFile(path))
        Fail("Resource file not found: " + path);

    XMLElement element;
    bool foundStart = false;
    // Skips instructions and text up to the first start tag, which must be the root. A wrong root
    // does not stop the reading, but its error stays and makes the result false.
    while (!mXMLParser->HasFailed())
    {
        if (!mXMLParser->NextElement(&element))
        {
            if (mXMLParser->HasFailed())
                Fail(mXMLParser->GetErrorText());
            break;
        }
        if (element.mType == XMLElement::TYPE_START)
        {
            foundStart = true;
            if (element.mValue != "ResourceManifest")
                Fail("Expecting ResourceManifest tag");
            break;
        }
    }
    if (!foundStart)
        Fail("Expecting ResourceManifest tag");

    ReadManifest();
    // ReadManifest also returns true when the parser stops it, so a parse error is picked up here.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    delete mXMLParser;
    // Reset so that later Fail calls, made while loading, do not ask a deleted parser for its
    // line.
    mXMLParser = nullptr;
    // An error from before this call also gives false, since nothing here clears mHasFailed.
    return !mHasFailed;
}

bool ResourceManager::ReadManifest()
{
    XMLElement element;
    while (!mXMLParser->HasFailed() && mXMLParser->NextElement(&element))
    {
        // The root's end tag and instructions match neither branch and are passed over.
        if (element.mType == XMLElement::TYPE_START)
        {
            if (element.mValue != "Resources")
                return Fail("Invalid Section '" + element.mValue + "'");
            const std::string* id = FindAttribute(element, "id");
            // An empty name is refused because loading and deleting take it to mean every group.
            if (id == nullptr || id->empty())
                return Fail("No id specified.");
            mCurResGroup = *id;
            if (!ReadGroup())
                return false;
        }
        else if (element.mType == XMLElement::TYPE_TEXT)
            return Fail("Element Not Expected '" + element.mValue + "'");
    }
    return true;
}

bool ResourceManager::NextGroupItem(XMLElement& element)
{
    if (mXMLParser->NextElement(&element))
        return true;
    // A parse error is recorded by the caller of ReadManifest; a file that
    // simply stops inside a section must not pass for a whole manifest.
    if (!mXMLParser->HasFailed())
        Fail("Unexpected End of File");
    return false;
}

bool ResourceManager::ReadGroup()
{
    XMLElement element;
    while (NextGroupItem(element))
    {
        // An entry's own end tag is consumed at the bottom of the loop, so an end tag seen here
        // closes the section.
        if (element.mType == XMLElement::TYPE_END)
            return true;
        if (element.mType == XMLElement::TYPE_TEXT)
            return Fail("Element Not Expected '" + element.mValue + "'");
        if (element.mType != XMLElement::TYPE_START)
            continue;

        bool ok;
        if (element.mValue == "Image")
            ok = ReadImageEntry(element);
        else if (element.mValue == "Sound")
            ok = ReadSoundEntry(element);
        else if (element.mValue == "Font")
            ok = ReadFontEntry(element);
        else if (element.mValue == "SetDefaults")
            ok = ReadSetDefaults(element);
        else
            return Fail("Invalid Section '" + element.mValue + "'");
        // The parser also makes an end item for a self-closing tag, so both ways of writing an
        // entry pass this check. Nothing may be nested inside an entry.
        if (!ok || !NextGroupItem(element))
            return false;
        if (element.mType != XMLElement::TYPE_END)
            return Fail("Unexpected element found.");
    }
    return false;
}

bool ResourceManager::ReadSetDefaults(XMLElement& element)
{
    // A missing attribute leaves the former default in force, and defaults carry over into later
    // sections.
    if (const std::string* path = FindAttribute(element, "path"))
        mDefaultPath = RemoveTrailingSlash(*path) + "/";
    if (const std::string* prefix = FindAttribute(element, "idprefix"))
        mDefaultIdPrefix = *prefix;
    return true;
}

// On success the map owns res; on false the caller still does. With default path "images/" and
// prefix "IMG_", the path "logo" without an id gives mPath "images/logo" and the id "IMG_logo".
bool ResourceManager::ReadCommonEntry(XMLElement& element, BaseRes* res, ResMap& map)
{
    const std::string* path = FindAttribute(element, "path");
    if (path == nullptr || path->empty())
        return Fail("No path specified.");

    res->mFromProgram = false;
    // A path starting with '!' is a marker, so it gets no default path: LoadFontResource looks for
    // "!ref:" at its start, and NextToLoad skips "!program" records.
    if ((*path)[0] == '!')
    {
        res->mPath = *path;
        res->mFromProgram = *path == "!program";
    }
    else
        res->mPath = mDefaultPath + *path;

    std::string id;
    if (const std::string* idAttribute = FindAttribute(element, "id"))
        id = mDefaultIdPrefix + *idAttribute;
    else
        id = mDefaultIdPrefix + GetFileName(res->mPath, true);
    res->mResGroup = mCurResGroup;

    // When the id exists, emplace leaves the map unchanged, so the caller can delete res. Ids must
    // be unique only within one map; an image and a sound may share one.
    if (!map.emplace(id, res).second)
        return Fail("Resource already defined.");
    return true;
}

bool ResourceManager::ReadImageEntry(XMLElement& element)
{
    auto* res = new ImageRes();
    if (!ReadCommonEntry(element, res, mImageMap))
    {
        delete res;
        return false;
    }

    // The map owns the record from here on, so the errors below return without deleting it.
    res->mPalletize = !HasAttribute(element, "nopal");
    res->mA4R4G4B4 = HasAttribute(element, "a4r4g4b4");
    res->mDDSurface = HasAttribute(element, "ddsurface");
    // nobits wins over the other two. Without it the renderer in use decides whether nobits3d or
    // nobits2d is asked, and a null mApp counts as 2D.
    if (HasAttribute(element, "nobits"))
        res->mPurgeBits = true;
    else if (mApp != nullptr && mApp->Is3DAccelerated())
        res->mPurgeBits = HasAttribute(element, "nobits3d");
    else
        res->mPurgeBits = HasAttribute(element, "nobits2d");
    res->mA8R8G8B8 = HasAttribute(element, "a8r8g8b8");
    res->mMinimizeSubdivisions = HasAttribute(element, "minsubdivide");

    if (const std::string* value = FindAttribute(element, "alphaimage"))
        res->mAlphaImage = mDefaultPath + *value;
    if (const std::string* value = FindAttribute(element, "alphacolor"))
    {
        char* end = nullptr;
        unsigned long color = std::strtoul(value->c_str(), &end, 16);
        // "FF0000" gives 0xFF0000; text that does not start with a hex number keeps the default
        // colour.
        if (end != value->c_str())
            res->mAlphaColor = static_cast<uint32_t>(color);
    }
    if (const std::string* value = FindAttribute(element, "variant"))
        res->mVariant = *value;
    if (const std::string* value = FindAttribute(element, "alphagrid"))
        res->mAlphaGridImage = mDefaultPath + *value;
    if (const std::string* value = FindAttribute(element, "rows"))
        res->mRows = LeadingInt(value->c_str());
    if (const std::string* value = FindAttribute(element, "cols"))
        res->mCols = LeadingInt(value->c_str());
    if (res->mRows < 1 || res->mCols < 1 || res->mRows > kMaxCels || res->mCols > kMaxCels)
        return Fail("Invalid rows or cols.");

    const std::string* anim = FindAttribute(element, "anim");
    if (anim == nullptr)
        return true;
    if (!ReadAnimType(*anim, &res->mAnimInfo.mAnimType))
        return Fail("Invalid animation type.");
    // With type none the delay and frame attributes below are not read.
    if (res->mAnimInfo.mAnimType == AnimType_None)
        return true;

    int beginDelay = 0;
    int endDelay = 0;
    if (const std::string* value = FindAttribute(element, "framedelay"))
        res->mAnimInfo.mFrameDelay = LeadingInt(value->c_str());
    if (const std::string* value = FindAttribute(element, "begindelay"))
        beginDelay = LeadingInt(value->c_str());
    if (const std::string* value = FindAttribute(element, "enddelay"))
        endDelay = LeadingInt(value->c_str());
    if (const std::string* value = FindAttribute(element, "perframedelay"))
        res->mAnimInfo.mPerFrameDelay = ReadIntList(*value);
    if (const std::string* value = FindAttribute(element, "framemap"))
        res->mAnimInfo.mFrameMap = ReadIntList(*value);
    // The longer side of the grid is passed: 8 for 1 row by 8 columns.
    res->mAnimInfo.Compute(std::max(res->mRows, res->mCols), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ReadSoundEntry(XMLElement& element)
{
    auto* res = new SoundRes();
    if (!ReadCommonEntry(element, res, mSoundMap))
    {
        delete res;
        return false;
    }
    if (const std::string* value = FindAttribute(element, "volume"))
    {
        char* end = nullptr;
        double volume = std::strtod(value->c_str(), &end);
        // Text without a number leaves -1, which LoadSoundResource takes as not set; a written 0
        // is kept.
        if (end != value->c_str())
            res->mVolume = volume;
    }
    if (const std::string* value = FindAttribute(element, "pan"))
        res->mPan = LeadingInt(value->c_str());
    return true;
}

bool ResourceManager::ReadFontEntry(XMLElement& element)
{
    auto* res = new FontRes();
    if (!ReadCommonEntry(element, res, mFontMap))
    {
        delete res;
        return false;
    }
    // Both texts are only stored here; LoadFontResource opens the image and has the tags split.
    if (const std::string* value = FindAttribute(element, "image"))
        res->mImagePath = *value;
    if (const std::string* value = FindAttribute(element, "tags"))
        res->mTags = *value;
    return true;
}

} // namespace Vela
