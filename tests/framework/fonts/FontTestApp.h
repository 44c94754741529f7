#pragma once

#include "framework/app/VelaAppBase.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vela::Testing
{

// An application whose image files may also live in memory, and which keeps
// the fatal error texts it is asked to show.
class FontTestApp : public VelaAppBase
{
public:
    struct Picture
    {
        int width;
        int height;
        std::vector<uint32_t> pixels;
    };

    std::map<std::string, Picture> mPictures;
    std::vector<std::string> mFatalErrors;
    int mLoads = 0;

    // A picture of one colour, or of the given pixels.
    void AddPicture(const std::string& path, int width, int height, uint32_t color = 0xFFFFFFFF)
    {
        mPictures[path] = {width, height, std::vector<uint32_t>(width * height, color)};
    }

    MemoryImage* GetImage(const std::string& path, bool) override
    {
        auto* image = new MemoryImage(this);
        auto it = mPictures.find(path);
        if (it != mPictures.end())
            image->SetBits(it->second.pixels.data(), it->second.width, it->second.height);
        else
        {
            std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(path, true));
            if (file == nullptr)
            {
                delete image;
                return nullptr;
            }
            image->SetBits(file->mBits, file->mWidth, file->mHeight);
        }
        ++mLoads;
        return image;
    }

    void FatalErrorBox(const std::string& text) override { mFatalErrors.push_back(text); }
};

} // namespace Vela::Testing
