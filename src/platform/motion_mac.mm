#include "platform/motion.h"

#import <AppKit/AppKit.h>

bool platformReducesMotion()
{
    return [[NSWorkspace sharedWorkspace] accessibilityDisplayShouldReduceMotion];
}
