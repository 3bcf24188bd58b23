#pragma once
// Where the screen blocks of a cinematic put their windows: the UI desktop
// of the game that owns the cinematic's scene, or one of that game's UI
// layers. Each answers null when the block has no cinematic, the cinematic
// no scene, the scene no game or the game no desktop: a block then shows
// nothing rather than guessing a window.

class oICineBloc;
class oCGameUiDesktop;
class oCUIDesktop;
class oCUIWindow;
class oIGame;

oIGame* oCineGameOf(oICineBloc const& bloc);
oCUIDesktop* oCineDesktopOf(oICineBloc const& bloc);
oCGameUiDesktop* oCineGameUiDesktopOf(oICineBloc const& bloc);
// The game UI layer of that id (the main layer for an id no layer has).
oCUIWindow* oCineGameUiLayerOf(oICineBloc const& bloc, unsigned layer);
// Desktop 0 of the engine's UI window manager; null without either.
oCUIDesktop* oCineUiDesktop0();
