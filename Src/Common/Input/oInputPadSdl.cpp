// Game pads over SDL's game-controller API: one driver per opened
// controller, the creator that opens the first connected one not excluded,
// and the start-up hooks. Only a device SDL has a mapping for becomes a pad;
// its buttons and axes are read through that mapping. A vibration request
// reaches both motors for 100 ms, renewed at every update while it lasts,
// and a rumble of 0 once when it ends.

#include "Files/oFile.h"
#include "Input/oInputPad.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <SDL2/SDL.h>
#include <cstdio>

namespace
{
	constexpr unsigned c_uSdlPadKind = 0x53444C47; // 'SDLG'

	struct oSPadModel
	{
		SDL_GameControllerType m_eType;
		char const* m_szId;
		char const* m_szLabel;
	};

	// SDL's controller types in the game's pad vocabulary (pad atlases are
	// chosen by these identifiers).
	oSPadModel const c_aPadModels[] = {
		{SDL_CONTROLLER_TYPE_XBOX360, "PAD_X360", "X360 controller"},
		{SDL_CONTROLLER_TYPE_XBOXONE, "PAD_XONE", "XONE controller"},
		{SDL_CONTROLLER_TYPE_PS3, "PAD_DS3", "Dual Shock 3"},
		{SDL_CONTROLLER_TYPE_PS4, "PAD_DS4", "Dual Shock 4"},
		{SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "PAD_NSPRO", "Nintendo Switch Pro Controller"},
	};
	oSPadModel const c_oGenericPadModel = {SDL_CONTROLLER_TYPE_UNKNOWN, "PAD_GENERIC", "Generic controller"};

	// Controller buttons in the pad-input order of the key table.
	struct oSPadButton
	{
		SDL_GameControllerButton m_eButton;
		unsigned m_uBit;
	};
	oSPadButton const c_aPadButtons[] = {
		{SDL_CONTROLLER_BUTTON_A, 0},
		{SDL_CONTROLLER_BUTTON_B, 1},
		{SDL_CONTROLLER_BUTTON_X, 2},
		{SDL_CONTROLLER_BUTTON_Y, 3},
		{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
		{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
		{SDL_CONTROLLER_BUTTON_BACK, 8},
		{SDL_CONTROLLER_BUTTON_START, 9},
		{SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
		{SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
		{SDL_CONTROLLER_BUTTON_DPAD_UP, 12},
		{SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13},
		{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14},
		{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15},
	};

	constexpr int c_iStickMin = -32768, c_iStickMax = 32767;
	constexpr int c_iTriggerMin = 0, c_iTriggerMax = 32767;

	class oCSdlInputPadDriver : public oIInputPadDriver
	{
	public:
		explicit oCSdlInputPadDriver(SDL_GameController* controller) : m_pController(controller)
		{
			SetKind(c_uSdlPadKind);
			m_iInstanceId = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
			m_u16VendorId = SDL_GameControllerGetVendor(controller);
			m_u16ProductId = SDL_GameControllerGetProduct(controller);
			char name[64];
			std::snprintf(name, sizeof(name), "SDL: VID%u PID%u", unsigned(m_u16VendorId), unsigned(m_u16ProductId));
			m_sName = name;
			oSPadModel const* model = &c_oGenericPadModel;
			SDL_GameControllerType const type = SDL_GameControllerGetType(controller);
			for (oSPadModel const& m : c_aPadModels)
				if (m.m_eType == type)
					model = &m;
			m_sModelId = model->m_szId;
			m_sModelLabel = model->m_szLabel;
		}
		~oCSdlInputPadDriver() override
		{
			// After SDL_Quit the controller is already gone with SDL.
			if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
				SDL_GameControllerClose(m_pController);
		}

		bool UpdateState(oCInputPadState& state) override
		{
			if (!SDL_GameControllerGetAttached(m_pController))
				return false;
			SDL_GameController* const c = m_pController;
			state.m_uButtons = 0;
			for (oSPadButton const& b : c_aPadButtons)
				state.SetButton(b.m_uBit, SDL_GameControllerGetButton(c, b.m_eButton) != 0);
			oSInputPadElement::SetStick(state.m_oLeftStick, SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
				SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), c_iStickMin, c_iStickMax);
			oSInputPadElement::SetStick(state.m_oRightStick, SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX),
				SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), c_iStickMin, c_iStickMax);
			// Left then right: with both pulled the trigger stick follows the
			// right one, each trigger keeps its own axis.
			oSInputPadElement::SetAnalogTrigger(
				state, false, SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), c_iTriggerMin, c_iTriggerMax);
			oSInputPadElement::SetAnalogTrigger(
				state, true, SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), c_iTriggerMin, c_iTriggerMax);
			state.SetStickAxisStatesFromStickStates();
			state.SetStickButtonsFromStickStates();
			_Rumble(state);
			return true;
		}

		int GetInstanceId() const { return m_iInstanceId; }

	private:
		// A request outside [0, 1] (or not a number) is clamped: 0 stops.
		static Uint16 Motor(float v) { return !(v > 0.f) ? Uint16(0) : v >= 1.f ? Uint16(0xFFFF)
																				: Uint16(v * 65535.f); }
		void _Rumble(oCInputPadState const& state)
		{
			Uint16 const low = Motor(state.m_aVibrations[0].GetValue());
			Uint16 const high = Motor(state.m_aVibrations[1].GetValue());
			if (low != 0 || high != 0)
			{
				// Longer than a frame, so that it lasts until the next update renews it.
				(void)SDL_GameControllerRumble(m_pController, low, high, c_uRumbleMs);
				m_bRumbling = true;
			}
			else if (m_bRumbling)
			{
				(void)SDL_GameControllerRumble(m_pController, 0, 0, 0);
				m_bRumbling = false;
			}
		}

		static constexpr Uint32 c_uRumbleMs = 100;
		SDL_GameController* m_pController;
		int m_iInstanceId = -1;
		bool m_bRumbling = false;
	};

	bool oIsExcluded(SDL_JoystickID id, oIInputPadDriver const* const* exclusions, unsigned count)
	{
		for (unsigned i = 0; exclusions != nullptr && i < count; ++i)
			if (oGetSdlPadInstanceId(exclusions[i]) == int(id))
				return true;
		return false;
	}

	oIInputPadDriver* oCreateFirstSdlPadDriver(oIInputPadDriver const* const* exclusions, unsigned count)
	{
		if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
			return nullptr;
		int const n = SDL_NumJoysticks();
		for (int i = 0; i < n; ++i)
		{
			if (!SDL_IsGameController(i) || oIsExcluded(SDL_JoystickGetDeviceInstanceID(i), exclusions, count))
				continue;
			if (oIInputPadDriver* driver = oCreateSdlPadDriver(i))
				return driver;
		}
		return nullptr;
	}

	// The environment's mappings, applied again after the user's file so that
	// they win over it.
	void oApplyEnvironmentMappings()
	{
		if (char const* config = SDL_getenv("SDL_GAMECONTROLLERCONFIG"); config != nullptr && config[0] != 0)
			(void)SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(config, int(SDL_strlen(config))), 1);
		if (char const* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file != nullptr && file[0] != 0)
			(void)SDL_GameControllerAddMappingsFromFile(file);
	}

	bool g_bSdlGameControllersStarted = false;

	oCGlobalFunction s_oRegisterLinuxPadDriverCreator(&_oRegisterSdlPadCreator, oStartup::c_uPadCreatorSdl, "oRegisterLinuxPadDriverCreator");
	oCGlobalFunction s_oInitTermGameControllers(&_oInitTermSdlGameControllers, oStartup::c_uServices, "oInitTermGameControllers");
	// Other platforms' drivers: the priorities stay reserved.
	oCGlobalFunction s_oRegisterXInputPadDriverCreator(&oNullGlobalFunction, oStartup::c_uPadCreatorXInput, "oRegisterXInputPadDriverCreator");
	oCGlobalFunction s_oRegisterDInputPadDriverCreator(&oNullGlobalFunction, oStartup::c_uPadCreatorDInput, "oRegisterDInputPadDriverCreator");
	oCGlobalFunction s_oRegisterHidPadCreator(&oNullGlobalFunction, oStartup::c_uPadCreatorHid, "oRegisterHidPadCreator");
	oCGlobalFunction s_oRegisterWinmmPadCreator(&oNullGlobalFunction, oStartup::c_uPadCreatorWinmm, "oRegisterWinmmPadCreator");
	oCGlobalFunction s_oRegisterGcPadDriverCreator(&oNullGlobalFunction, oStartup::c_uPadCreatorGc, "oRegisterGcPadDriverCreator");
	oCGlobalFunction s_oRegisterIohidPadCreator(&oNullGlobalFunction, oStartup::c_uPadCreatorIohid, "_oRegisterIohidPadCreator");
	oCGlobalFunction s_oInitTermIohid(&oNullGlobalFunction, oStartup::c_uServices, "_oInitTermIohid");
} // namespace

oIInputPadDriver* oCreateSdlPadDriver(int deviceIndex)
{
	if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !SDL_IsGameController(deviceIndex))
		return nullptr;
	SDL_GameController* const controller = SDL_GameControllerOpen(deviceIndex);
	if (controller == nullptr)
		return nullptr;
	oIInputPadDriver* const driver = new oCSdlInputPadDriver(controller);
	return driver;
}

int oGetSdlPadInstanceId(oIInputPadDriver const* driver)
{
	if (driver == nullptr || driver->GetKind() != c_uSdlPadKind)
		return -1;
	return static_cast<oCSdlInputPadDriver const*>(driver)->GetInstanceId();
}

void _oRegisterSdlPadCreator(bool start)
{
	if (start)
		(void)oIInputPadDriver::RegisterPadCreator(&oCreateFirstSdlPadDriver);
	else
		oIInputPadDriver::UnregisterPadCreator(&oCreateFirstSdlPadDriver);
}

void _oInitTermSdlGameControllers(bool start)
{
	if (!start)
	{
		if (g_bSdlGameControllersStarted)
			SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
		g_bSdlGameControllersStarted = false;
		return;
	}
	if (g_bSdlGameControllersStarted)
		return;
	// SDL reads its built-in mappings and the environment's as it starts.
	if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
	{
		std::fprintf(stderr, "Input: game controllers are not available: %s\n", SDL_GetError());
		return;
	}
	g_bSdlGameControllersStarted = true;
	oCTString<char> path(oFile::GetCurrentUserDirectory());
	path += "gamecontrollerdb.txt";
	if (oFile::GetFileExists(path))
		if (SDL_GameControllerAddMappingsFromFile(path.GetPtr()) < 0)
			std::fprintf(stderr, "Input: %s: %s\n", path.GetPtr(), SDL_GetError());
	oApplyEnvironmentMappings();
}
