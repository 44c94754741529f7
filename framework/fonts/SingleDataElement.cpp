/*
 * Duplicates a token through its copy constructor; the caller owns the result.
 */
#include "framework/fonts/SingleDataElement.h"

namespace Vela
{

DataElement* SingleDataElement::Duplicate() const
{
    return new SingleDataElement(*this);
}

} // namespace Vela
