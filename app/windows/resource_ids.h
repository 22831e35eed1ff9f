/* The ids of the resources built into the Windows game (dark-ormel.rc); plain macros, so that
   both the resource compiler and the C++ code read them. */
#ifndef ORMEL_APP_WINDOWS_RESOURCE_IDS_H
#define ORMEL_APP_WINDOWS_RESOURCE_IDS_H

/* The game's icon, 16 to 256 pixels: the window's, the taskbar's and Explorer's, which shows
   the lowest id of an executable. */
#define IDI_DARK_ORMEL 1

/* RCDATA: "Nimbus Mono PS" Regular as an OpenType (CFF) file, the menus' face, for
   AddFontMemResourceEx; Windows has no copy of its own. */
#define IDR_FONT_NIMBUS_MONO_PS 101

#endif
