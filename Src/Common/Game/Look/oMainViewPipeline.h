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

class oCRenderPipeline;

oCRenderPipeline* oFindMainViewPipeline();

using oTMainViewPipelineFinder = oCRenderPipeline* (*)();
void oSetMainViewPipelineFinder(oTMainViewPipelineFinder finder);
