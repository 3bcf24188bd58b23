#pragma once
// oCTSingleton<T, N>: makes the current instance of T reachable from anywhere
// through one static slot per (T, N). A T's construction stores its address
// (the latest instance wins); its destruction clears the slot when the slot
// still points at it. Nothing is created on demand: the slot is null before the
// first instance and after the current one is destroyed.
//
//     class oCMyManager : public oCTSingleton<oCMyManager> { ... };
//     oCMyManager* manager = *oCMyManager::_GrabPointer();
//
// Instances are made on the main thread during static initialisation or
// start-up and read from any thread afterwards without locking.

#include <cstdint>

template <class T, unsigned N = 0>
class oCTSingleton
{
public:
	// The slot itself; its content is the current instance or null.
	static T** _GrabPointer() { return &ms_pSingle; }
	static T* GetSingleton() { return ms_pSingle; }

protected:
	oCTSingleton() { ms_pSingle = _Self(); }
	oCTSingleton(oCTSingleton const&) { ms_pSingle = _Self(); }
	oCTSingleton& operator=(oCTSingleton const&) { return *this; }
	~oCTSingleton()
	{
		if (ms_pSingle == _Self())
			ms_pSingle = nullptr;
	}

private:
	// The T that this base belongs to. Computed from the base's place in T
	// rather than by a downcast, which is not allowed while T is still being
	// constructed or already destroyed.
	T* _Self()
	{
		uintptr_t const probe = uintptr_t(alignof(T)) * 256;
		uintptr_t const base = reinterpret_cast<uintptr_t>(static_cast<oCTSingleton*>(reinterpret_cast<T*>(probe)));
		return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(this) - (base - probe));
	}

	static inline T* ms_pSingle = nullptr;
};
