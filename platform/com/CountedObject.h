#pragma once

#include "platform/com/Unknown.h"

#include <atomic>

namespace Platform
{

// Reference counting and identity for an object that answers only IUnknown and
// its one interface; it deletes itself when the last reference goes.
template <typename Interface> class CountedObject : public Interface
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_INVALIDARG;
        *object = nullptr;
        if (iid != IID_IUnknown)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override
    {
        const ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> mReferences{1};
};

} // namespace Platform
