// The system's own cursors and icons, found with instance 0 and an integer name such as
// IDC_ARROW. Generated from the pictures in this folder.
#pragma once

#include <platform/resource.h>

extern const ResourceTable systemResources;

// Every integer name the system's table answers to, with the name it has in the headers,
// for the tools and tests that list the system's pictures.
struct SystemResourceName {
    ResourceKind kind;
    LPCSTR id;
    const char* symbol;
};

inline const SystemResourceName systemResourceNames[] = {
    {ResourceKind::Cursor, IDC_ARROW, "IDC_ARROW"},
    {ResourceKind::Cursor, IDC_WAIT, "IDC_WAIT"},
    {ResourceKind::Cursor, IDC_IBEAM, "IDC_IBEAM"},
    {ResourceKind::Cursor, IDC_SIZE, "IDC_SIZE"},
    {ResourceKind::Cursor, IDC_SIZENWSE, "IDC_SIZENWSE"},
    {ResourceKind::Cursor, IDC_SIZENESW, "IDC_SIZENESW"},
    {ResourceKind::Cursor, IDC_SIZEWE, "IDC_SIZEWE"},
    {ResourceKind::Cursor, IDC_SIZENS, "IDC_SIZENS"},
    {ResourceKind::Icon, IDI_APPLICATION, "IDI_APPLICATION"},
    {ResourceKind::Icon, IDI_HAND, "IDI_HAND"},
    {ResourceKind::Icon, IDI_QUESTION, "IDI_QUESTION"},
    {ResourceKind::Icon, IDI_EXCLAMATION, "IDI_EXCLAMATION"},
    {ResourceKind::Icon, IDI_ASTERISK, "IDI_ASTERISK"},
};
