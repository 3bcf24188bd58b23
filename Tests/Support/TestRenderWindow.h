#pragma once
// A render window without a graphics API for tests: it holds its state,
// counts what it is asked to present and is current and focused unless told
// otherwise. With a view it owns one, sized to the window.

#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"

#include <memory>

class oCTestRenderWindow : public oIRenderWindow
{
public:
	oCTestRenderWindow(unsigned width, unsigned height)
	{
		m_uPixelWidth = width;
		m_uPixelHeight = height;
	}
	void SetFocus() override {}
	bool IsFocused() const override { return m_bTestFocused; }
	oCGfxView* GetGfxView() const override { return m_pView.get(); }
	void GiveGfxView()
	{
		m_pView = std::make_unique<oCGfxView>();
		m_pView->SetSize(GetPixelSize());
	}
	oCInt2 GetOuterScreenPos() const override { return oCInt2(); }
	void SetOuterScreenPos(oCInt2 const&) override {}
	void BringToFront() override {}
	void SetPixelSize(oCUInt2 const&) override {}
	oCUInt2 GetOuterSize() const override { return GetPixelSize(); }
	void GetOuterMargins(oCUInt2&, oCUInt2&) const override {}
	bool Render() override { return true; }
	void Flush() override { ++m_iFlushes; }
	void SwapBuffer() override { ++m_iSwaps; }
	void SetCurrent() override { m_bCurrent = true; }
	bool IsCurrent() const override { return m_bCurrent; }
	void* GetSystemHandle() const override { return nullptr; }
	void* GetSystemContextHandle() const override { return nullptr; }
	unsigned int GetRefreshRate() const override { return m_uRefreshRate; }

	bool m_bTestFocused = true;
	bool m_bCurrent = true;
	int m_iFlushes = 0;
	int m_iSwaps = 0;
	unsigned int m_uRefreshRate = 0;
	std::unique_ptr<oCGfxView> m_pView;
};
