#pragma once

#include "framework/graphics/SharedImageRef.h"
#include "framework/resources/GroupNameLess.h"

#include <map>
#include <set>
#include <string>

namespace Vela
{

class Font;
class MemoryImage;
class VelaAppBase;
class XMLElement;
class XMLParser;

// The images, sounds and fonts named by the resource manifest: read into
// records by group, loaded a group (or one resource) at a time and looked up
// by id. Keeps only its first error.
class ResourceManager
{
public:
    class BaseRes;
    class ImageRes;
    class SoundRes;
    class FontRes;
    typedef std::map<std::string, BaseRes*> ResMap;

    // Rows and columns come from outside input; a cel grid never needs more.
    static constexpr int kMaxCels = 16384;

    std::set<std::string, GroupNameLess> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    ResMap::iterator mCurImageItr;
    ResMap::iterator mCurSoundItr;
    ResMap::iterator mCurFontItr;
    XMLParser* mXMLParser = nullptr;
    std::string mError;
    bool mHasFailed = false;
    VelaAppBase* mApp;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    int mCurSoundId = 0;

    explicit ResourceManager(VelaAppBase* app);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    virtual ~ResourceManager();

    bool ReadManifestFile(const std::string& path);
    bool Fail(const std::string& text);
    bool HadError() const { return mHasFailed; }
    std::string GetErrorText() const { return mError; }
    bool IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) > 0; }

    // Null when the id is unknown or not loaded; records no error.
    Font* GetFont(const std::string& id);

    virtual void DeleteResources(const std::string& group);
    virtual void DeleteResourcesInMap(ResMap& map, const std::string& group);
    virtual bool LoadImageResource(ImageRes* res);
    virtual bool LoadFontResource(FontRes* res);
    virtual bool LoadNextImage();
    virtual bool LoadNextSound();
    virtual bool LoadNextFont();
    virtual bool LoadNextResource();
    virtual void StartLoadResources(const std::string& group);
    virtual bool LoadResources(const std::string& group);
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);

protected:
    bool ReadManifest();
    bool ReadGroup();
    bool ReadSetDefaults(XMLElement& element);
    bool ReadImageEntry(XMLElement& element);
    bool ReadSoundEntry(XMLElement& element);
    bool ReadFontEntry(XMLElement& element);
    bool ReadCommonEntry(XMLElement& element, BaseRes* res, ResMap& map);
    // False with an error recorded when the file stops before the section ends.
    bool NextGroupItem(XMLElement& element);

    bool LoadSoundResource(SoundRes* res);
    bool LoadAlphaImage(ImageRes* res, MemoryImage* image);
    bool LoadAlphaGridImage(ImageRes* res, MemoryImage* image);
    // The next record of the current group that is still to be loaded, or null.
    BaseRes* NextToLoad(ResMap& map, ResMap::iterator& position);

    [[noreturn]] void ThrowNotFound(const char* format, const std::string& id);
};

} // namespace Vela
