#include "Ui/Commands/oUIValueHandlerHooks.h"

#include "Kernel/Runtime/oGlobalFunction.h"

void _oCreateBasicUiHandlers(bool) {}
void _oCreateCollectionUiHandlers(bool) {}
void _oCreateColorRampUiHandler(bool) {}
void _oCreateColorUiHandler(bool) {}
void _oCreateCurveControlUiHandler(bool) {}
void _oCreateCurveUiHandler(bool) {}
void _oRegisterDefaultEnumValuesUiHandler(bool) {}
void _oCreateExternalValueUiHandlers(bool) {}
void _oCreateVec2RampUiHandler(bool) {}
void _oCreateVariantUiHandlers(bool) {}
void _oCreateKernelUiHandlers(bool) {}
void _oCreateMathSpecificAccessUiHandlers(bool) {}
void _oCreateRootClassDefaultUiHandlers(bool) {}
void _oFlagSetUiHandler(bool) {}
void _oGamePtrUiHandler(bool) {}
void _oGoStateUiHandler(bool) {}
void _oIRsSettingsGroupUiHandler(bool) {}
void _oCreateExtentUnionUiHandlers(bool) {}
void _oExternalValuesUiHandlers(bool) {}
void _oCreateUniqueIdFieldsUiHandlers(bool) {}
void _oCreateMathAdditionnalAccessUiHandlers(bool) {}
void _oCreateEventTrackUiHandlers(bool) {}
void _oCreateLine3dUiHandlers(bool) {}
void _oVec3ValueComputeUiHandler(bool) {}
void _oRenderUiHandlers(bool) {}
void _oVisualEffectParticleUiHandler(bool) {}
void _oParticleSettingUiHandler(bool) {}
void _oC3dParticleEffectorSizeRampSettingsUiHandler(bool) {}
void _oC3dParticleEffectorAlphaRampSettingsUiHandler(bool) {}
void _oC3dParticleEffectorSubImageIndexSettingsUiHandler(bool) {}
void _oShadowRenderSettingsUiHandler(bool) {}
void _oParticleEmitterUiHandler(bool) {}
void _oColorValueComputeUiHandler(bool) {}
void _oLocalSentenceUiHandlers(bool) {}
void _oSynchronizableUiHandler(bool) {}
void _oClearValuesUiReflectionClipboard(bool) {}

namespace
{
	oCGlobalFunction g_oCreateBasicUiHandlersHook(&_oCreateBasicUiHandlers, 6000, nullptr);
	oCGlobalFunction g_oCreateCollectionUiHandlersHook(&_oCreateCollectionUiHandlers, 6000, nullptr);
	oCGlobalFunction g_oCreateColorRampUiHandlerHook(&_oCreateColorRampUiHandler, 6000, nullptr);
	oCGlobalFunction g_oCreateColorUiHandlerHook(&_oCreateColorUiHandler, 6000, nullptr);
	oCGlobalFunction g_oCreateCurveControlUiHandlerHook(&_oCreateCurveControlUiHandler, 6000, nullptr);
	oCGlobalFunction g_oCreateCurveUiHandlerHook(&_oCreateCurveUiHandler, 6000, nullptr);
	oCGlobalFunction g_oRegisterDefaultEnumValuesUiHandlerHook(&_oRegisterDefaultEnumValuesUiHandler, 6000, nullptr);
	oCGlobalFunction g_oCreateExternalValueUiHandlersHook(&_oCreateExternalValueUiHandlers, 6000, nullptr);
	oCGlobalFunction g_oCreateVec2RampUiHandlerHook(&_oCreateVec2RampUiHandler, 6000, nullptr);
	oCGlobalFunction g_oCreateVariantUiHandlersHook(&_oCreateVariantUiHandlers, 6000, nullptr);
	oCGlobalFunction g_oCreateKernelUiHandlersHook(&_oCreateKernelUiHandlers, 6000, nullptr);
	oCGlobalFunction g_oCreateMathSpecificAccessUiHandlersHook(&_oCreateMathSpecificAccessUiHandlers, 6000, nullptr);
	// The resource-reference handlers: present, never called.
	oCGlobalFunction g_oResourceRefUiHandlersHook(&oNullGlobalFunction, 6000, nullptr);
	oCGlobalFunction g_oCreateRootClassDefaultUiHandlersHook(&_oCreateRootClassDefaultUiHandlers, 5000, nullptr);
	oCGlobalFunction g_oFlagSetUiHandlerHook(&_oFlagSetUiHandler, 3900, nullptr);
	oCGlobalFunction g_oGamePtrUiHandlerHook(&_oGamePtrUiHandler, 3900, nullptr);
	oCGlobalFunction g_oGoStateUiHandlerHook(&_oGoStateUiHandler, 3900, nullptr);
	oCGlobalFunction g_oIRsSettingsGroupUiHandlerHook(&_oIRsSettingsGroupUiHandler, 3900, nullptr);
	oCGlobalFunction g_oCreateExtentUnionUiHandlersHook(&_oCreateExtentUnionUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oExternalValuesUiHandlersHook(&_oExternalValuesUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oCreateUniqueIdFieldsUiHandlersHook(&_oCreateUniqueIdFieldsUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oCreateMathAdditionnalAccessUiHandlersHook(&_oCreateMathAdditionnalAccessUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oCreateEventTrackUiHandlersHook(&_oCreateEventTrackUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oCreateLine3dUiHandlersHook(&_oCreateLine3dUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oVec3ValueComputeUiHandlerHook(&_oVec3ValueComputeUiHandler, 3900, nullptr);
	oCGlobalFunction g_oRenderUiHandlersHook(&_oRenderUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oVisualEffectParticleUiHandlerHook(&_oVisualEffectParticleUiHandler, 3900, nullptr);
	oCGlobalFunction g_oParticleSettingUiHandlerHook(&_oParticleSettingUiHandler, 3900, nullptr);
	oCGlobalFunction g_oC3dParticleEffectorSizeRampSettingsUiHandlerHook(&_oC3dParticleEffectorSizeRampSettingsUiHandler, 3900, nullptr);
	oCGlobalFunction g_oC3dParticleEffectorAlphaRampSettingsUiHandlerHook(&_oC3dParticleEffectorAlphaRampSettingsUiHandler, 3900, nullptr);
	oCGlobalFunction g_oC3dParticleEffectorSubImageIndexSettingsUiHandlerHook(&_oC3dParticleEffectorSubImageIndexSettingsUiHandler, 3900, nullptr);
	oCGlobalFunction g_oShadowRenderSettingsUiHandlerHook(&_oShadowRenderSettingsUiHandler, 3900, nullptr);
	oCGlobalFunction g_oParticleEmitterUiHandlerHook(&_oParticleEmitterUiHandler, 3900, nullptr);
	oCGlobalFunction g_oColorValueComputeUiHandlerHook(&_oColorValueComputeUiHandler, 3900, nullptr);
	oCGlobalFunction g_oLocalSentenceUiHandlersHook(&_oLocalSentenceUiHandlers, 3900, nullptr);
	oCGlobalFunction g_oSynchronizableUiHandlerHook(&_oSynchronizableUiHandler, 3900, nullptr);
	// The resource-reference preferences: present, never called.
	oCGlobalFunction g_oResourceRefUiPreferencesHook(&oNullGlobalFunction, 1520, nullptr);
	oCGlobalFunction g_oClearValuesUiReflectionClipboardHook(&_oClearValuesUiReflectionClipboard, 0, nullptr);
} // namespace
