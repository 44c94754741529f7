#include "framework/graphics/ImageLibJPEGError.h"

namespace Vela::ImageLib
{

namespace
{

void ExitToCaller(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // mManager is the first member, so the manager's address is the record's.
    std::longjmp(reinterpret_cast<JPEGError*>(info->err)->mJump, 1);
}

} // namespace

jpeg_error_mgr* JPEGError::Install()
{
    jpeg_std_error(&mManager);
    mManager.error_exit = ExitToCaller;
    return &mManager;
}

} // namespace Vela::ImageLib
