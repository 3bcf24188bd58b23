#pragma once
// The pipeline of the main render window's view: where level objects put
// their render settings and look their render passes up. Null while there
// is no main window with a view. A program that draws its main view
// without a window (a view of its own on an off-screen context) names that
// pipeline instead:
//
//     oSetMainViewPipelineFinder([] { return &view.GrabPipeline(); });
//     ...
//     oSetMainViewPipelineFinder(nullptr);        // the main window's again
//
// Main thread only.

#include "Kernel/Containers/oVector.h"

class oCRenderPipeline;
class oCRenderPipelineSettingsUser;

oCRenderPipeline* oFindMainViewPipeline();
// Every user off the main view's stack (losing its owner) and off any other
// stack it is still on (the main view changed), then the list emptied.
void oClearMainViewSettingsUsers(oCTVector<oCRenderPipelineSettingsUser>& users);

using oTMainViewPipelineFinder = oCRenderPipeline* (*)();
void oSetMainViewPipelineFinder(oTMainViewPipelineFinder finder);
