#pragma once
// oCTVector2: a two-dimensional array by value, width x height elements in
// one vector; element (x, y) is at x + y x width, x running fastest.
//
//     oCTVector2<float> heights;
//     heights.Resize(11, 11);     // 121 values, default-constructed
//     heights(10, 0) = 2.f;       // last point of the first row
//
// Main thread only, like oCTVector.

#include "Kernel/Containers/oVector.h"

template <class T>
class oCTVector2
{
public:
	oCTVector2() = default;

	unsigned GetWidth() const { return m_uWidth; }
	unsigned GetHeight() const { return m_uHeight; }
	unsigned GetLength() const { return m_aValues.GetLength(); }
	bool IsEmpty() const { return m_aValues.GetLength() == 0; }

	// Every element default-constructed again.
	void Resize(unsigned width, unsigned height)
	{
		m_aValues.Clear();
		m_uWidth = width;
		m_uHeight = height;
		m_aValues.Reserve(width * height);
		for (unsigned i = 0; i < width * height; ++i)
			m_aValues.Add();
	}
	void Clear()
	{
		m_aValues.Clear();
		m_uWidth = m_uHeight = 0;
	}
	T& operator()(unsigned x, unsigned y) { return m_aValues[x + y * m_uWidth]; }
	T const& operator()(unsigned x, unsigned y) const { return m_aValues[x + y * m_uWidth]; }
	T const* GetData() const { return m_aValues.GetData(); }

	// For readers that fill the parts and then check them.
	unsigned& GrabWidth() { return m_uWidth; }
	unsigned& GrabHeight() { return m_uHeight; }
	oCTVector<T>& GrabValues() { return m_aValues; }
	oCTVector<T> const& GetValues() const { return m_aValues; }

private:
	unsigned m_uWidth = 0;
	unsigned m_uHeight = 0;
	oCTVector<T> m_aValues;
};
