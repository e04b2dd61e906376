/*
 * Copies a contact whole; copying a contact onto itself does nothing.
 */
#include "model/TContact.h"

int TContact::CopyDataFrom(const TContact& SC) {
    if (&SC != this) *this = SC;
    return 0;
}
