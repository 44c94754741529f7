/*
 * Sets up and tears down the manager and records its first error. The destructor frees what the
 * three maps own, and Fail supplies the false that the reading and loading methods hand back.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/resources/ResourceManagerBaseRes.h"
#include "framework/resources/XMLParser.h"

namespace Vela
{

// End positions make the LoadNext calls find nothing until StartLoadResources has run.
ResourceManager::ResourceManager(VelaAppBase* app)
    : mCurImageItr(mImageMap.end()), mCurSoundItr(mSoundMap.end()), mCurFontItr(mFontMap.end()),
      mApp(app)
{
}

ResourceManager::~ResourceManager()
{
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
    {
        for (auto& [id, res] : *map)
        {
            res->DeleteResource();
            delete res;
        }
        map->clear();
    }
    delete mXMLParser;
}

bool ResourceManager::Fail(const std::string& text)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = text;
    if (mXMLParser != nullptr)
    {
        int line = mXMLParser->GetCurrentLineNum();
        if (line > 0)
            mError += " on Line " + std::to_string(line);
        std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mError += " in File '" + file + "'";
    }
    return false;
}

} // namespace Vela
