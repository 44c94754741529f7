#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// The folder the data set is written into (empty: the working folder);
// paths below it use '/'. Keeps
// the first failure so the generator can report it and stop.
class OutputFolder
{
public:
    explicit OutputFolder(const std::string& root) : mRoot(root) {}

    std::string Path(const std::string& relative) const
    {
        return mRoot.empty() ? relative : mRoot + "/" + relative;
    }
    bool MakeFolder(const std::string& relative);
    bool WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool WriteText(const std::string& relative, const std::string& text);
    // Records a failure of a writer that works on Path() itself.
    bool Check(bool ok, const std::string& relative);

    bool Failed() const { return !mError.empty(); }
    const std::string& GetError() const { return mError; }

private:
    std::string mRoot;
    std::string mError;
};

} // namespace DataGen
