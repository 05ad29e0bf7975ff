// The About box, the Include dialog and the progress window, as the resource table lists them.
#pragma once

#include <platform/dialog.h>
#include <platform/resource.h>

namespace programDialogs {

extern const DialogTemplate traloAbout;
extern const DialogTemplate include;
extern const DialogTemplate progress;

inline constexpr ResourceEntry entries[] = {
    {ResourceKind::Dialog, "TraloAbout", 0, &traloAbout},
    {ResourceKind::Dialog, "Include", 0, &include},
    {ResourceKind::Dialog, "Progress", 0, &progress},
};

} // namespace programDialogs
