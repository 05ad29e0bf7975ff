// The About box and the Include dialog, as the resource table lists them.
#pragma once

#include <platform/dialog.h>
#include <platform/resource.h>

namespace programDialogs {

extern const DialogTemplate traloAbout;
extern const DialogTemplate include;

inline constexpr ResourceEntry entries[] = {
    {ResourceKind::Dialog, "TraloAbout", 0, &traloAbout},
    {ResourceKind::Dialog, "Include", 0, &include},
};

} // namespace programDialogs
