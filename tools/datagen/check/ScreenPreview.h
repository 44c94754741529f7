#pragma once

#include <string>

namespace Vela
{
class CEngineResource;
class VelaAppBase;
} // namespace Vela

namespace DataGen
{

// One picture per image list, for the layout designer's eye: the stage
// background, the poles and the menu board where the screen has them, every
// entry's picture (its first frame) at its place, the places without a
// picture outlined, and the texts in their fonts where the screens write
// them. Run after the data set was checked (the fonts are loaded).
class ScreenPreview
{
public:
    static bool Write(const std::string& out, Vela::VelaAppBase* app,
                      Vela::CEngineResource* resource, std::string* error);
};

} // namespace DataGen
