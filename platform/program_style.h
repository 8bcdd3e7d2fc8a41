// The program's look: the style Qt would choose (-style and QT_STYLE_OVERRIDE obeyed), with the
// menu picked from the keyboard shown highlighted and the menu bar's overflow icons read only
// when first drawn. One style for the whole application: a style set on a single control would
// stand in for it there, and read those icons at once.
#pragma once

// Needs the application object; call it before any window is made.
void UseProgramStyle();
