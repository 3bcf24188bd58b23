#pragma once
// A render window without a graphics API for tests: it holds its state,
// counts what it is asked to present and is current and focused unless told
// otherwise.

#include "Render/oRenderWindow.h"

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
	oCGfxView* GetGfxView() const override { return nullptr; }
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

	bool m_bTestFocused = true;
	bool m_bCurrent = true;
	int m_iFlushes = 0;
	int m_iSwaps = 0;
};
