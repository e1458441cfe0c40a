#pragma once
// ZQVIEW: the file views. One include for the host: the view interface, the settings record
// and every view class.
#include "display.h"
#include "fixed.h"
#include "hex.h"
#if __has_include("text_view.h")
#include "text_view.h"
#endif
#if __has_include("utext_view.h")
#include "utext_view.h"
#endif
#if __has_include("user_view.h")
#include "user_view.h"
#endif
