#pragma once
// oITTester<T>: a yes-or-no question asked of objects of type T, so that a
// search can be told what it looks for without knowing the caller's types.
//
//     struct oCIsEmpty : oITTester<oCTString<char>>
//     {
//         bool Test(oCTString<char> const& s) const override { return s.IsEmpty(); }
//     };
//     oCTString<char> const* first = FindFirst(list, oCIsEmpty());
//
// oCTKindTester<T, TKind> accepts the objects whose dynamic type is TKind or
// derives from it.

template <class T>
class oITTester
{
public:
	virtual ~oITTester() = default;
	virtual bool Test(T const& object) const = 0;
};

template <class T, class TKind>
class oCTKindTester final : public oITTester<T>
{
public:
	bool Test(T const& object) const override { return dynamic_cast<TKind const*>(&object) != nullptr; }
};
