#pragma once
// The application window and its OpenGL view, over SDL2. The render window
// creates, configures and destroys both and attaches itself to the view; the
// view maps mouse positions into the render window's pixels, keeps the cursor
// right, forwards resize and minimise events, handles the Ctrl shortcuts,
// turns wheel motion into wheel steps and a close request into a quit request.

#include <cstdint>

struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseWheelEvent;
namespace oPlatform
{
	struct oCustomCursor;
}

// What the view asks of the render window attached to it.
class oIMacGlViewOwner
{
public:
	virtual ~oIMacGlViewOwner() {}
	// Client size in pixels.
	virtual void OnResize(unsigned int width, unsigned int height) = 0;
	virtual void Invalidate() = 0;
	virtual void WillMiniaturize() = 0;
	virtual void DidDeminiaturize() = 0;
	virtual void DoMiniaturize() = 0;
	virtual bool IsFullscreen() const = 0;
	virtual unsigned int GetPixelWidth() const = 0;
	virtual unsigned int GetPixelHeight() const = 0;
	// Window pixels, y downwards, possibly outside the window.
	virtual void _SetMousePos(int x, int y) = 0;
	// The window's close button: true when the owner took the request (a
	// secondary window closing by itself); false shuts the application down.
	virtual bool HandleCloseRequest() { return false; }
};

// The system window. It stays hidden until launching has finished, then
// shows itself once, main and in front.
class oCMacWindow
{
public:
	oCMacWindow();
	~oCMacWindow();
	oCMacWindow(oCMacWindow const&) = delete;
	oCMacWindow& operator=(oCMacWindow const&) = delete;

	// Takes the system window the render window created (hidden); it shows
	// itself now when launching has finished, else when it does.
	void _Attach(SDL_Window* window);
	void Close();
	void DoShow();
	void SetTitle(char const* title);
	void Miniaturize();
	bool IsCreated() const { return m_pWindow != nullptr; }
	SDL_Window* GetSdlWindow() const { return m_pWindow; }
	uint32_t GetWindowId() const { return m_uWindowId; }
	void GetSize(int& width, int& height) const;

	// Called by the shell once launching has finished.
	static void _ApplicationDidFinishLaunching();

private:
	SDL_Window* m_pWindow;
	uint32_t m_uWindowId;
	bool m_bShown;
	oCMacWindow* m_pNextWindow;
};

class oCMacGlView
{
public:
	explicit oCMacGlView(oCMacWindow& window);
	~oCMacGlView();
	oCMacGlView(oCMacGlView const&) = delete;
	oCMacGlView& operator=(oCMacGlView const&) = delete;

	// Takes the OpenGL context the render window made for this view's window.
	void _SetContext(void* context);
	void DestroyContext();
	bool MakeCurrentContext();
	static void ClearCurrentContext();
	void FlushBuffer();
	void* GetContext() const { return m_pContext; }
	oCMacWindow& GetWindow() const { return m_oWindow; }
	// The drawable size in pixels.
	void GetDrawableSize(int& width, int& height) const;

	// Properties set by the render window.
	bool IsFullscreen() const { return m_bFullscreen; }
	void SetFullscreen(bool on) { m_bFullscreen = on; }
	bool IsSizeable() const { return m_bSizeable; }
	void SetSizeable(bool on) { m_bSizeable = on; }
	oIMacGlViewOwner* GetGlRenderWindow() const { return m_pGlRenderWindow; }
	void SetGlRenderWindow(oIMacGlViewOwner* owner) { m_pGlRenderWindow = owner; }

	void SetDefaultCustomCursor(oPlatform::oCustomCursor* cursor) { m_pDefaultCustomCursor = cursor; }
	// Inside with a default custom cursor: that cursor; else the arrow.
	void forceUpdateCursor(bool inside);
	// 0 off, 1 synchronised with the display; applied only when it changes.
	void SetVSync(int interval);
	int GetVSync() const { return m_iSwap; }

	// --- events, dispatched by the shell's pump -------------------------------
	void _DispatchEvent(SDL_Event const& event);
	void windowDidResize();
	void windowWillMiniaturize();
	void windowDidDeminiaturize();
	// Ctrl shortcuts; true when the key was used.
	bool performKeyEquivalent(SDL_KeyboardEvent const& key);
	// A position in window coordinates.
	void _SetMousePos(int windowX, int windowY);
	void scrollWheel(SDL_MouseWheelEvent const& wheel);
	// Asks the application to quit and answers false: the window is never
	// closed directly.
	bool windowShouldClose();

	// The mouse mapping: window coordinates scaled by pixel size over window
	// size (scale in single precision, product in double). Answers inside.
	static bool _MapMousePos(int windowX, int windowY, unsigned int pixelWidth, unsigned int pixelHeight, int windowWidth,
		int windowHeight, int& x, int& y);

	static oCMacGlView* _FindFromWindowId(uint32_t windowId);

private:
	oCMacWindow& m_oWindow;
	void* m_pContext;
	bool m_bFullscreen;
	bool m_bSizeable;
	bool m_bMinimized;
	oIMacGlViewOwner* m_pGlRenderWindow;
	int m_iSwap;
	oPlatform::oCustomCursor* m_pDefaultCustomCursor;
	oCMacGlView* m_pNextView;
};
