/*
 * Holds the fixed tables of what can be switched off, paused or cleaned, and the tests that class
 * a service or a startup entry by its text. Plain tables are compile-time arrays handed out as
 * spans; privacy tweaks and cleaning rows, which carry lists of their own, are built on first use
 * and handed out by reference, as are the compiled patterns. Tables refer to each other by key: a
 * service row names its group, its subgroup and the use question that concerns it, so a key has to
 * be renamed in each table that holds it. Nothing here reads or changes Windows.
 */
#include "tweaks/slim_catalog.h"

#include <algorithm>
#include <array>

namespace vq::tweaks {
namespace {

// A group is a key, a title and a description, the last two being text for the user. The service
// table below uses only telemetry, features and perf as group keys; the other keys stand for items
// that come from elsewhere, such as startup entries. The descriptions make promises the code has
// to keep, for instance that updaters go to manual instead of being disabled, which apply_service
// does for a service whose kind is not svc.
constexpr std::array kGroups{
    SlimGroup{
        "startup", "Apps al iniciar Windows",
        "Programas que se abren solos al encender la PC y se quedan en segundo plano. Se desactivan igual "
        "que en el Administrador de tareas (no se desinstala nada)."},
    SlimGroup{"telemetry", "Telemetría y diagnóstico",
              "Servicios y tareas que recopilan y envían datos de uso a Microsoft, o generan informes de "
              "errores."},
    SlimGroup{
        "privacy", "Privacidad, anuncios y sugerencias",
        "Ajustes de Windows que muestran anuncios, sugerencias o envían tu actividad; también evitan que "
        "Edge y las apps de la Store se queden abiertos en segundo plano."},
    SlimGroup{"features", "Funciones de Windows que no usas",
              "Servicios de funciones concretas (impresión, Xbox, escritorio remoto, máquinas virtuales…). "
              "Marca arriba lo que sí usas y nunca se tocará."},
    SlimGroup{"perf", "Trabajo en segundo plano",
              "Servicios que leen el disco o la memoria por su cuenta. Útiles en el día a día; puedes "
              "desactivarlos o, mejor, pausarlos solo mientras juegas (sección de abajo)."},
    SlimGroup{"updaters", "Actualizadores de otras apps",
              "Servicios que buscan actualizaciones de navegadores y programas todo el tiempo. Se pasan a "
              "Manual: la app se sigue actualizando cuando la abres."},
    SlimGroup{
        "thirdparty", "Otros servicios de terceros",
        "Servicios de programas instalados que arrancan con Windows. No se conocen uno por uno: solo se "
        "pueden pasar a Manual de forma individual y no entran en los botones de un clic."},
};

// Labels for the third field of the service rows. Each subgroup key used in kWindowsServices has a
// label here, so a row with a new subgroup needs a new line in this table as well. The telemetry
// key is both a group and a subgroup; the two are looked up in separate tables and may carry
// different labels.
constexpr std::array kSubgroups{
    LabelRow{"telemetry", "Telemetría"},
    LabelRow{"xbox", "Xbox"},
    LabelRow{"print", "Impresión y escaneo"},
    LabelRow{"remote", "Acceso remoto"},
    LabelRow{"vm", "Máquinas virtuales"},
    LabelRow{"phone", "Teléfono y mensajes"},
    LabelRow{"location", "Ubicación y mapas"},
    LabelRow{"hello", "Windows Hello"},
    LabelRow{"sensors", "Sensores"},
    LabelRow{"network", "Red poco usada"},
    LabelRow{"misc", "Otros"},
};

// Things the user may say they use. A key links a question to the items that depend on it: printer
// stands in the rows of Spooler, PrintNotify and Fax, while storeapps appears in no service row
// and belongs to the bgapps privacy tweak. Each key here is named by at least one service row or
// tweak, so removing a question would leave those items pointing at a key that no longer exists.
constexpr std::array kUseQuestions{
    LabelRow{"printer", "Impresora"},
    LabelRow{"scanner", "Escáner"},
    LabelRow{"xbox", "App Xbox / Game Pass"},
    LabelRow{"xboxpad", "Control de Xbox"},
    LabelRow{"remote", "Escritorio remoto"},
    LabelRow{"hello", "Windows Hello (huella o rostro)"},
    LabelRow{"vm", "Máquinas virtuales, WSL o emuladores Android"},
    LabelRow{"phone", "Enlace móvil (tu teléfono en la PC)"},
    LabelRow{"location", "Ubicación y mapas"},
    LabelRow{"search", "Búsqueda instantánea de archivos en Inicio"},
    LabelRow{"hotspot", "Compartir Internet (zona con cobertura)"},
    LabelRow{"family", "Control parental / cuentas familiares"},
    LabelRow{"storeapps", "Apps de la Microsoft Store con notificaciones"},
    LabelRow{"laptop", "Laptop: rotación de pantalla y sensores"},
};

// Fields in order: service name, group, subgroup, level, use question and description. The level
// is safe or moderate in these rows. The use key is separate from the subgroup: WSearch sits under
// misc but depends on search, and icssvc sits under network but depends on hotspot. Rows in one
// subgroup can differ too, as RemoteRegistry names no question while RemoteAccess names remote.
// The name must be the service's internal name and not its display name, because it is compared as
// a whole by is_windows_service.
constexpr std::array kWindowsServices{
    ServiceRow{"DiagTrack", "telemetry", "telemetry", "safe", "",
               "Experiencias del usuario y telemetría: envía datos de uso y diagnóstico a Microsoft."},
    ServiceRow{"dmwappushservice", "telemetry", "telemetry", "safe", "",
               "Enrutador de mensajes push WAP que usa la telemetría."},
    ServiceRow{"WerSvc", "telemetry", "telemetry", "safe", "",
               "Informe de errores de Windows: prepara y envía reportes cuando una app se cierra."},
    ServiceRow{"wercplsupport", "telemetry", "telemetry", "safe", "",
               "Soporte del panel «Informes de problemas»."},
    ServiceRow{"diagsvc", "telemetry", "telemetry", "safe", "",
               "Ejecución de diagnósticos remotos de Microsoft."},
    ServiceRow{
        "IntelTelemetryAgent", "telemetry", "telemetry", "safe", "",
        "Agente de telemetría de Intel: recopila y envía datos de uso del equipo a Intel en segundo plano."},
    ServiceRow{"IntelCollectorService", "telemetry", "telemetry", "safe", "",
               "Recolector de datos de Intel: junta métricas en segundo plano para la telemetría de Intel."},
    ServiceRow{"IntelTraceAgentService", "telemetry", "telemetry", "safe", "",
               "Agente de rastreo de Intel: registra eventos en segundo plano para diagnósticos de Intel."},
    ServiceRow{"dptftcs", "telemetry", "telemetry", "safe", "",
               "Servicio de telemetría de Intel Dynamic Tuning Technology (solo telemetría; no afecta el "
               "rendimiento del CPU)."},
    ServiceRow{"SystemUsageReportSvc_QUEENCREEK", "telemetry", "telemetry", "safe", "",
               "Reporte de uso del sistema de Intel (telemetría)."},
    ServiceRow{"Intel(R) SUR QC SAM", "telemetry", "telemetry", "safe", "",
               "Administrador de activos de telemetría de Intel (SUR QC)."},
    ServiceRow{"ESRV_SVC_QUEENCREEK", "telemetry", "telemetry", "safe", "",
               "Servicio de telemetría de energía de Intel (Energy Server)."},
    ServiceRow{"USER_ESRV_SVC_QUEENCREEK", "telemetry", "telemetry", "safe", "",
               "Servicio de usuario de telemetría de energía de Intel."},
    ServiceRow{"PcaSvc", "telemetry", "telemetry", "moderate", "",
               "Asistente de compatibilidad de programas: avisa cuando un programa viejo falla. Algunos "
               "instaladores muy antiguos lo usan."},
    ServiceRow{
        "DPS", "telemetry", "telemetry", "moderate", "",
        "Directiva de diagnóstico: hace funcionar los solucionadores de problemas de Windows (red, audio…)."},
    ServiceRow{"WdiServiceHost", "telemetry", "telemetry", "moderate", "",
               "Host del servicio de diagnóstico (parte de los solucionadores de problemas)."},
    ServiceRow{"WdiSystemHost", "telemetry", "telemetry", "moderate", "",
               "Host del sistema de diagnóstico (parte de los solucionadores de problemas)."},
    ServiceRow{"XblAuthManager", "features", "xbox", "safe", "xbox",
               "Inicio de sesión de Xbox Live para juegos de la Store / Game Pass."},
    ServiceRow{"XblGameSave", "features", "xbox", "safe", "xbox",
               "Guardado en la nube de juegos de Xbox / Game Pass."},
    ServiceRow{"XboxNetApiSvc", "features", "xbox", "safe", "xbox",
               "Red de Xbox Live (chat y multijugador de juegos de la Store)."},
    ServiceRow{"XboxGipSvc", "features", "xbox", "moderate", "xboxpad",
               "Accesorios de Xbox: configuración y firmware de controles de Xbox. Déjalo si usas uno."},
    ServiceRow{"Spooler", "features", "print", "safe", "printer", "Cola de impresión."},
    ServiceRow{"PrintNotify", "features", "print", "safe", "printer",
               "Extensiones y notificaciones de impresoras."},
    ServiceRow{"Fax", "features", "print", "safe", "printer", "Fax."},
    ServiceRow{"stisvc", "features", "print", "moderate", "scanner",
               "Adquisición de imágenes de Windows: escáneres y algunas cámaras antiguas."},
    ServiceRow{"RemoteRegistry", "features", "remote", "safe", "",
               "Registro remoto: permite cambiar el registro desde otra PC."},
    ServiceRow{"RemoteAccess", "features", "remote", "safe", "remote",
               "Enrutamiento y acceso remoto (servidor VPN de Windows)."},
    ServiceRow{"TermService", "features", "remote", "moderate", "remote",
               "Escritorio remoto: conectarte a esta PC desde otra."},
    ServiceRow{"SessionEnv", "features", "remote", "moderate", "remote",
               "Configuración de Escritorio remoto."},
    ServiceRow{"UmRdpService", "features", "remote", "moderate", "remote",
               "Redirector de dispositivos de Escritorio remoto."},
    ServiceRow{"HvHost", "features", "vm", "safe", "vm", "Host de Hyper-V."},
    ServiceRow{"vmickvpexchange", "features", "vm", "safe", "vm", "Intercambio de datos de Hyper-V."},
    ServiceRow{"vmicguestinterface", "features", "vm", "safe", "vm", "Interfaz de invitado de Hyper-V."},
    ServiceRow{"vmicshutdown", "features", "vm", "safe", "vm", "Apagado de invitado de Hyper-V."},
    ServiceRow{"vmicheartbeat", "features", "vm", "safe", "vm", "Latido de Hyper-V."},
    ServiceRow{"vmicvmsession", "features", "vm", "safe", "vm", "PowerShell Direct de Hyper-V."},
    ServiceRow{"vmicrdv", "features", "vm", "safe", "vm", "Virtualización de Escritorio remoto de Hyper-V."},
    ServiceRow{"vmictimesync", "features", "vm", "safe", "vm", "Sincronización de hora de Hyper-V."},
    ServiceRow{"vmicvss", "features", "vm", "safe", "vm", "Instantáneas de volumen de Hyper-V."},
    ServiceRow{"PhoneSvc", "features", "phone", "safe", "phone",
               "Servicio telefónico (llamadas desde la PC)."},
    ServiceRow{"SmsRouter", "features", "phone", "safe", "phone",
               "Enrutador de SMS de Microsoft Windows (Enlace móvil)."},
    ServiceRow{"lfsvc", "features", "location", "safe", "location", "Geolocalización."},
    ServiceRow{"MapsBroker", "features", "location", "safe", "location",
               "Descarga y actualización de mapas sin conexión."},
    ServiceRow{"WbioSrvc", "features", "hello", "moderate", "hello",
               "Biometría de Windows: huella y reconocimiento facial."},
    ServiceRow{"SensorService", "features", "sensors", "safe", "laptop",
               "Sensores (rotación de pantalla, brillo automático)."},
    ServiceRow{"SensrSvc", "features", "sensors", "safe", "laptop", "Supervisión de sensores."},
    ServiceRow{"SensorDataService", "features", "sensors", "safe", "laptop", "Datos de sensores."},
    ServiceRow{"AJRouter", "features", "network", "safe", "",
               "Enrutador AllJoyn (dispositivos IoT antiguos)."},
    ServiceRow{"ALG", "features", "network", "safe", "",
               "Puerta de enlace de capa de aplicación (ICS antiguo)."},
    ServiceRow{"NetTcpPortSharing", "features", "network", "safe", "",
               "Uso compartido de puertos Net.Tcp (apps .NET de servidor)."},
    ServiceRow{"WMPNetworkSvc", "features", "network", "safe", "",
               "Uso compartido de red del Reproductor de Windows Media."},
    ServiceRow{"icssvc", "features", "network", "safe", "hotspot", "Zona con cobertura inalámbrica móvil."},
    ServiceRow{"SharedAccess", "features", "network", "moderate", "hotspot",
               "Conexión compartida a Internet (ICS)."},
    ServiceRow{"RetailDemo", "features", "misc", "safe", "", "Modo demostración de tiendas."},
    ServiceRow{"wisvc", "features", "misc", "safe", "", "Programa Windows Insider."},
    ServiceRow{"SEMgrSvc", "features", "misc", "safe", "", "Pagos y NFC."},
    ServiceRow{"TrkWks", "features", "misc", "safe", "",
               "Seguimiento de vínculos distribuidos (accesos directos a otras PCs)."},
    ServiceRow{"WpcMonSvc", "features", "misc", "moderate", "family", "Control parental."},
    ServiceRow{"CscService", "features", "misc", "safe", "",
               "Archivos sin conexión (carpetas de red de empresa)."},
    ServiceRow{"SysMain", "perf", "misc", "moderate", "",
               "SysMain (Superfetch): precarga apps en la RAM. En SSD su beneficio es pequeño y a veces lee "
               "el disco mientras juegas."},
    ServiceRow{"WSearch", "perf", "misc", "moderate", "search",
               "Indexador de búsqueda: sin él, buscar archivos en Inicio o el Explorador es más lento."},
};

// Services that may be paused during a game, each with its name, a title and a description. This
// table stands apart from kWindowsServices: Spooler, WSearch and SysMain are in both, Fax is only
// in the other, and wuauserv, BITS and UsoSvc are only here. A service in both can be paused for a
// while or switched off for good, and its texts are kept separately, so a change of wording in one
// table does not reach the other. The row order is also the order pause_service_names returns.
constexpr std::array kPauseServices{
    PauseServiceRow{"wuauserv", "Windows Update",
                    "Evita que una actualización se descargue o instale a mitad de partida."},
    PauseServiceRow{"BITS", "Transferencia inteligente en segundo plano (BITS)",
                    "Descargas en segundo plano de Windows y otras apps."},
    PauseServiceRow{"DoSvc", "Optimización de distribución",
                    "Descarga y comparte actualizaciones con otros equipos."},
    PauseServiceRow{"WSearch", "Indexador de búsqueda", "Lee el disco para indexar archivos."},
    PauseServiceRow{"SysMain", "SysMain (Superfetch)", "Lee el disco para precargar apps."},
    PauseServiceRow{"Spooler", "Cola de impresión", "Si imprimes, se vuelve a iniciar al cerrar el juego."},
    PauseServiceRow{"UsoSvc", "Orquestador de actualizaciones",
                    "Programa la búsqueda e instalación de actualizaciones de Windows."},
    PauseServiceRow{"DiagTrack", "Telemetría de Windows", "Recopila y envía datos de uso a Microsoft."},
    PauseServiceRow{"dmwappushservice", "Mensajes push de telemetría", "Parte de la telemetría de Windows."},
    PauseServiceRow{"WerSvc", "Informe de errores de Windows",
                    "Prepara y envía reportes cuando una app se cierra."},
    PauseServiceRow{"PcaSvc", "Asistente de compatibilidad de programas",
                    "Revisa los programas que abres por si son antiguos."},
    PauseServiceRow{"DPS", "Directiva de diagnóstico", "Diagnósticos automáticos de Windows."},
    PauseServiceRow{"WdiServiceHost", "Host del servicio de diagnóstico",
                    "Parte de los diagnósticos automáticos."},
    PauseServiceRow{"MapsBroker", "Mapas descargados", "Actualiza mapas sin conexión."},
    PauseServiceRow{"TrkWks", "Seguimiento de vínculos distribuidos",
                    "Sigue accesos directos a archivos de otras PCs."},
    PauseServiceRow{"lfsvc", "Geolocalización", "Calcula la ubicación de la PC."},
    PauseServiceRow{"edgeupdate", "Actualizador de Microsoft Edge", "Busca actualizaciones de Edge."},
    PauseServiceRow{"edgeupdatem", "Actualizador de Microsoft Edge (2)", "Busca actualizaciones de Edge."},
    PauseServiceRow{"MicrosoftEdgeElevationService", "Servicio de elevación de Edge",
                    "Ayuda a Edge a actualizarse."},
    PauseServiceRow{"gupdate", "Actualizador de Google",
                    "Busca actualizaciones de Chrome y otras apps de Google."},
    PauseServiceRow{"gupdatem", "Actualizador de Google (2)",
                    "Busca actualizaciones de Chrome y otras apps de Google."},
    PauseServiceRow{"GoogleChromeElevationService", "Servicio de elevación de Chrome",
                    "Ayuda a Chrome a actualizarse."},
    PauseServiceRow{"AdobeARMservice", "Actualizador de Adobe Acrobat",
                    "Busca actualizaciones de Acrobat Reader."},
    PauseServiceRow{"MozillaMaintenance", "Mantenimiento de Firefox",
                    "Instala actualizaciones de Firefox en segundo plano."},
    PauseServiceRow{"BraveElevationService", "Servicio de elevación de Brave",
                    "Ayuda a Brave a actualizarse."},
    PauseServiceRow{"ssh-agent", "Agente de SSH", "Solo para programadores que usan llaves SSH."},
    PauseServiceRow{"WMPNetworkSvc", "Uso compartido del Reproductor de Windows Media",
                    "Comparte tu biblioteca en la red."},
    PauseServiceRow{"IntelTelemetryAgent", "Telemetría de Intel (Telemetry Agent)",
                    "Envía datos de uso y diagnóstico a Intel en segundo plano."},
    PauseServiceRow{"IntelCollectorService", "Telemetría de Intel (Collector)",
                    "Recolecta métricas de uso del equipo para Intel."},
    PauseServiceRow{"IntelTraceAgentService", "Telemetría de Intel (Trace Agent)",
                    "Registra trazas de diagnóstico de Intel en segundo plano."},
    PauseServiceRow{"dptftcs", "Telemetría de Intel DTT", "Telemetría de Intel Dynamic Tuning Technology."},
    PauseServiceRow{"SystemUsageReportSvc_QUEENCREEK", "Reporte de uso de Intel",
                    "Servicio de reporte de uso del sistema de Intel."},
    PauseServiceRow{"Intel(R) SUR QC SAM", "Intel SUR QC SAM",
                    "Administrador de activos de telemetría de Intel."},
    PauseServiceRow{"ESRV_SVC_QUEENCREEK", "Intel Energy Server (telemetría)",
                    "Servicio de telemetría de energía de Intel."},
    PauseServiceRow{"USER_ESRV_SVC_QUEENCREEK", "Intel User Energy Server (telemetría)",
                    "Servicio de usuario de telemetría de energía de Intel."},
};

// Each row is a task's full path in the Task Scheduler and a description. The path starts at the
// root with a backslash, written double in the source, and is the form schtasks takes after /TN.
// It has to match the folder and the task name exactly as Windows has them, spaces included. Some
// tasks are listed under two names, such as OfficeTelemetryAgentLogOn with and without 2016, so a
// given PC need not have each path.
constexpr std::array kTasks{
    TaskRow{"\\Microsoft\\Windows\\Application Experience\\Microsoft Compatibility Appraiser",
            "Evaluador de compatibilidad: inventaria tus programas para la telemetría."},
    TaskRow{"\\Microsoft\\Windows\\Application Experience\\ProgramDataUpdater",
            "Recolector de datos de programas (telemetría)."},
    TaskRow{"\\Microsoft\\Windows\\Application Experience\\PcaPatchDbTask",
            "Base de datos del asistente de compatibilidad."},
    TaskRow{"\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator",
            "Programa de mejora de la experiencia del usuario: envía datos de uso."},
    TaskRow{"\\Microsoft\\Windows\\Customer Experience Improvement Program\\UsbCeip",
            "Datos de uso de USB para Microsoft."},
    TaskRow{"\\Microsoft\\Windows\\Autochk\\Proxy", "Recolecta datos de Autochk para la telemetría."},
    TaskRow{"\\Microsoft\\Windows\\DiskDiagnostic\\Microsoft-Windows-DiskDiagnosticDataCollector",
            "Envía datos de diagnóstico de discos."},
    TaskRow{"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClient", "Encuestas de opinión de Windows."},
    TaskRow{"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClientOnScenarioDownload",
            "Encuestas de opinión de Windows (descarga)."},
    TaskRow{"\\Microsoft\\Windows\\Windows Error Reporting\\QueueReporting",
            "Envía los informes de errores pendientes."},
    TaskRow{"\\Microsoft\\Windows\\Maps\\MapsUpdateTask", "Actualiza los mapas sin conexión."},
    TaskRow{"\\Microsoft\\Office\\OfficeTelemetryAgentLogOn2016", "Telemetría de Office al iniciar sesión."},
    TaskRow{"\\Microsoft\\Office\\OfficeTelemetryAgentFallBack2016", "Telemetría de Office."},
    TaskRow{"\\Microsoft\\Windows\\Application Experience\\MareBackup",
            "Respaldo de datos de compatibilidad (telemetría)."},
    TaskRow{"\\Microsoft\\Windows\\Application Experience\\StartupAppTask",
            "Mide el impacto de las apps al iniciar (solo informativo)."},
    TaskRow{"\\Microsoft\\Windows\\Customer Experience Improvement Program\\KernelCeipTask",
            "Programa de mejora de la experiencia: datos del sistema."},
    TaskRow{"\\Microsoft\\Windows\\PI\\Sqm-Tasks", "Programa de mejora de la experiencia: datos de uso."},
    TaskRow{"\\Microsoft\\Windows\\Device Information\\Device", "Inventario del equipo para la telemetría."},
    TaskRow{"\\Microsoft\\Windows\\Device Information\\Device User",
            "Inventario del equipo para la telemetría (usuario)."},
    TaskRow{"\\Microsoft\\Windows\\DiskFootprint\\Diagnostics",
            "Diagnóstico del uso del disco (telemetría)."},
    TaskRow{"\\Microsoft\\Windows\\Power Efficiency Diagnostics\\AnalyzeSystem",
            "Analiza el consumo de energía en segundo plano."},
    TaskRow{"\\Microsoft\\Windows\\Maintenance\\WinSAT",
            "Evaluación del rendimiento de Windows (ya no se usa)."},
    TaskRow{"\\Microsoft\\Windows\\NetTrace\\GatherNetworkInfo",
            "Recolecta información de la red para diagnósticos."},
    TaskRow{"\\Microsoft\\Windows\\Maps\\MapsToastTask", "Notificaciones de mapas sin conexión."},
    TaskRow{"\\Microsoft\\Windows\\Flighting\\FeatureConfig\\UsageDataReporting",
            "Reporta el uso de funciones de prueba de Windows."},
    TaskRow{"\\Microsoft\\Windows\\Flighting\\FeatureConfig\\UsageDataFlushing",
            "Envía el uso de funciones de prueba de Windows."},
    TaskRow{"\\Microsoft\\Office\\Office ClickToRun Service Monitor", "Telemetría del servicio de Office."},
    TaskRow{"\\Microsoft\\Office\\OfficeTelemetryAgentLogOn", "Telemetría de Office al iniciar sesión."},
    TaskRow{"\\Microsoft\\Office\\OfficeTelemetryAgentFallBack", "Telemetría de Office."},
};

// Fields in order: hive, key that lists the programs, approval subkey and label for the user. The
// third field tells where Windows keeps the on or off switch of an entry, which is a different key
// from the one that starts it. Entries under WOW6432Node have their switch in Run32 and not in
// Run; with the wrong subkey, the switch would be written where Windows does not look for it and
// the program would go on starting. apply_startup appends this subkey to kStartupApprovedPath.
constexpr std::array kStartupKeys{
    StartupKey{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Run", "Usuario"},
    StartupKey{"HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Run", "Todos los usuarios"},
    StartupKey{"HKLM", "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "Run32",
               "Todos los usuarios"},
};

// Shortcuts in these folders start at logon like the Run entries, but they are files, so the hive
// and subkey here say only where their approval switch is kept. The folder of one user has its
// switch in HKCU and the shared folder in HKLM, so changing the latter needs administrator rights.
// The paths hold environment variables such as %APPDATA% as plain text and have to be expanded
// before use.
constexpr std::array kStartupFolders{
    StartupFolder{"%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Startup", "HKCU", "StartupFolder",
                  "Usuario"},
    StartupFolder{"%ProgramData%\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp", "HKLM", "StartupFolder",
                  "Todos los usuarios"},
};

// Keeps the expression as text beside its judgement, so that the whole rule table can be a
// compile-time constant; judge_startup_entry compiles the expressions when it is first called.
struct StartupRule {
  std::string_view expression;
  // The advice, the level and the reason shown to the user. The level matters beyond display:
  // slim_apply_items never switches off an item whose level is vital.
  StartupJudgement judgement;
};

// The first matching rule decides, so the order runs from what must stay to what can go. An entry
// with the text "Bluetooth Update Helper" matches bluetooth in the first rule and update and
// helper in the last; it is kept as vital, whereas the reverse order would advise switching it
// off. In the same way a messenger's updater gets the chat judgement. Words without a boundary
// mark also match inside longer words, so a short new word may need \b in front, as amd has. The
// leading (?i) makes each expression ignore case.
constexpr std::array kStartupRules{
    StartupRule{"(?i)securityhealth|windows ?defender|realtek|rtk|nahimic|dolby|waves|audio|synaptics|elan|"
                "touchpad|bluetooth|nvidia|nvbackend|radeon|\\bamd|intel|igfx|hotkey|ctfmon|tpm",
                {"keep", "vital", "Necesario: driver, audio o seguridad."}},
    StartupRule{
        "(?i)logi|g ?hub|razer|synapse|corsair|icue|steelseries|gg|hyperx|ngenuity|wooting|armoury|aura|"
        "msi ?center|dragon|openrgb|signalrgb|elgato|stream ?deck|voicemeeter|wave link",
        {"optional", "moderate", "Software de periféricos: déjalo si usas sus perfiles, macros o RGB."}},
    StartupRule{
        "(?i)discord|whatsapp|telegram|messenger|slack|signal|teamspeak|mumble",
        {"optional", "moderate", "Chat / voz: déjalo si quieres que siempre esté abierto al encender."}},
    StartupRule{
        "(?i)onedrive|teams|spotify|steam|epic|eaapp|ea desktop|origin|ubisoft|uplay|battle\\.?net|gog|"
        "microsoftedgeautolaunch|msedge|skype|cortana|adobe|acrobat|ccleaner|opera|brave|chrome|firefox|"
        "itunes|zoom|googledrive|dropbox|copilot|phone ?link|yourphone|update|updater|helper|crash|"
        "telemetry|evernote|notion|cisco|webex|cefsharp|wallpaper engine|lively",
        {"off", "safe",
         "No hace falta al encender: ábrelo cuando lo uses (el juego no lo necesita en segundo plano)."}},
};

// Used when no rule matches. The middle judgement leaves the choice to the user: an unknown
// program is neither advised off nor protected as vital.
constexpr StartupJudgement kUnknownStartup{
    "optional", "moderate", "Desconocido: desactívalo si no lo reconoces o no lo usas a diario."};

// "rog" and "amd" also sit inside "Program Files" and "ProgramData", which every path holds: both
// start at a word boundary, or every service would be excluded.
constexpr std::string_view kExcludedServices =
    "(?i)\\bvq "
    "?(control|tessane|brovik|lumeta|hallor)|nvidia|nvdisplay|nvcontainer|\\bnv|\\bamd|radeon|ati[ef]|"
    "intel|realtek|rtk|audio|sound|nahimic|dolby|waves|sonic|battle|blizzard|steam|epic|easyanti|beservice|"
    "battleye|vgc|vanguard|ricochet|activision|riot|faceit|defend|security|antivir|avast|avg|kaspersky|eset|"
    "norton|mcafee|bitdefender|malware|sophos|webroot|trend|vpn|wireguard|tailscale|zerotier|logi|razer|"
    "corsair|steelseries|hyperx|asus|armoury|\\brog|msi|gigabyte|aorus|asrock|elgato|obs|vmware|virtualbox|"
    "docker|bluetooth|wlan|wifi|killer|synaptics|elan|touch|tpm|bitlocker|fan|rgb|lghub|openrgb|wallpaper|"
    "backup|sql|postgres|mysql|apache|nginx";

// Anchored at both ends, so the whole service name has to match one alternative. edgeupdatem?
// accepts edgeupdate and edgeupdatem but not edgeupdate2, while an alternative ending in .* also
// accepts names with a version or other suffix. Without the anchors, any service that merely
// contains one of these words would be taken for an updater. A new alternative belongs inside the
// parentheses, or the anchors would not cover it.
constexpr std::string_view kUpdaterServices =
    "(?i)^(edgeupdatem?|MicrosoftEdgeElevationService|gupdatem?|GoogleUpdater.*|GoogleChromeElevationService|"
    "AdobeARMservice|AdobeUpdateService|brave(m|update.*)?|BraveElevationService|MozillaMaintenance|"
    "DropboxUpdate.*|OneDrive Updater Service|ZoomCptService|igfxCUIService.*|CCleaner.*|ss_conn_service.*|"
    "SamsungMagician.*|Opera.*Update.*|Skype.*Updater.*|uplay.*update.*|AppleMobileDeviceService|"
    "Bonjour Service|ClickToRunSvc)$";

// Windows names the per-user instance of a service after its template plus an underscore and a
// hexadecimal suffix. This finds such an ending of at least four digits: Example_3a1f2 matches,
// Example_3a1 is too short, and Example_service does not match because s is not a hexadecimal
// digit. The test looks at the form alone, so a name that just happens to end that way matches
// too.
constexpr std::string_view kPerUserService = "(?i)_[0-9a-f]{4,}$";

// Works for any table whose rows have a name field, which lets the service table and the pause
// table share one search although their row types differ.
template <class Row, std::size_t N>
bool has_name(const std::array<Row, N>& rows, std::string_view name) {
  // The comparison is exact and respects case, so spooler would not match Spooler; callers have to
  // pass the name as the table spells it.
  return std::any_of(rows.begin(), rows.end(), [name](const Row& row) { return row.name == name; });
}

}  // namespace

// These spans point straight at the constant arrays above. Nothing is copied, and the arrays live
// as long as the program, so a caller may keep a span or a pointer to a row. The arrays themselves
// are private to the unnamed namespace, which makes these functions the way for other code to
// reach the rows. Adding a row needs no change here, since the array and the span both take their
// size from the table.
std::span<const SlimGroup> slim_groups() { return kGroups; }
std::span<const LabelRow> slim_subgroups() { return kSubgroups; }
std::span<const LabelRow> slim_use_questions() { return kUseQuestions; }
std::span<const ServiceRow> windows_services() { return kWindowsServices; }
std::span<const PauseServiceRow> pause_services() { return kPauseServices; }
std::span<const TaskRow> telemetry_tasks() { return kTasks; }
std::span<const StartupKey> startup_keys() { return kStartupKeys; }
std::span<const StartupFolder> startup_folders() { return kStartupFolders; }

// Builds a new vector on each call, in table order. The names are views of string literals, so
// they stay valid after the vector itself is gone.
std::vector<std::string_view> pause_service_names() {
  std::vector<std::string_view> names;
  for (const auto& row : kPauseServices) names.push_back(row.name);
  return names;
}

// Each tweak owns a vector of settings, which a compile-time table could not hold, so the list is
// built on the first call instead. Initialization of a local static is thread-safe, and later
// calls return the same object. It is const and lives until the program ends, so references and
// pointers to its tweaks stay valid; find_privacy_tweak relies on this.
const std::vector<PrivacyTweak>& privacy_tweaks() {
  // Fields in order: key, level, title, description, use question and registry settings. A
  // setting's last number is the value that switches the feature off, and its meaning depends on
  // the name: Enabled is set to 0 for adid, but DisableSearchBoxSuggestions is set to 1 for
  // websearch, and bgapps uses 2. Copying a row without checking this could turn a feature on.
  // Settings under HKLM need administrator rights, those under HKCU normally do not, and widgets
  // has both. The level info on widgets makes slim_apply_item answer with a message instead of
  // writing the values.
  static const std::vector<PrivacyTweak> tweaks{
      PrivacyTweak{"adid",
                   "safe",
                   "ID de publicidad",
                   "Las apps usan este identificador para mostrarte anuncios personalizados.",
                   "",
                   {RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo",
                               "Enabled", 0}}},
      PrivacyTweak{"tailored",
                   "safe",
                   "Experiencias personalizadas con tus datos de diagnóstico",
                   "Microsoft usa tus datos de diagnóstico para sugerencias y anuncios.",
                   "",
                   {RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Privacy",
                               "TailoredExperiencesWithDiagnosticDataEnabled", 0}}},
      PrivacyTweak{
          "telemetry",
          "safe",
          "Datos de diagnóstico al mínimo",
          "Envía solo los datos obligatorios y no muestra avisos para dar opinión.",
          "",
          {RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", "AllowTelemetry", 1},
           RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
                      "DoNotShowFeedbackNotifications", 1}}},
      PrivacyTweak{"feedback",
                   "safe",
                   "Frecuencia de comentarios",
                   "Windows deja de pedirte opiniones.",
                   "",
                   {RegSetting{"HKCU", "Software\\Microsoft\\Siuf\\Rules", "NumberOfSIUFInPeriod", 0}}},
      PrivacyTweak{
          "activity",
          "safe",
          "Historial de actividad",
          "No guarda ni envía qué apps y archivos abres.",
          "",
          {RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\System", "PublishUserActivities", 0},
           RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\System", "UploadUserActivities", 0},
           RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\System", "EnableActivityFeed", 0}}},
      PrivacyTweak{"ads",
                   "safe",
                   "Anuncios y sugerencias en Inicio, Configuración y pantalla de bloqueo",
                   "Quita apps sugeridas, consejos y la instalación silenciosa de apps promocionadas.",
                   "",
                   {RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SubscribedContent-338388Enabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SubscribedContent-338389Enabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SubscribedContent-338393Enabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SubscribedContent-353694Enabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SubscribedContent-353696Enabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SystemPaneSuggestionsEnabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SilentInstalledAppsEnabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager",
                               "SoftLandingEnabled", 0},
                    RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\UserProfileEngagement",
                               "ScoobeSystemSettingEnabled", 0}}},
      PrivacyTweak{"websearch",
                   "safe",
                   "Resultados de Bing en la búsqueda de Inicio",
                   "La búsqueda de Inicio solo busca en tu PC: más rápida y sin enviar lo que escribes.",
                   "",
                   {RegSetting{"HKCU", "Software\\Policies\\Microsoft\\Windows\\Explorer",
                               "DisableSearchBoxSuggestions", 1}}},
      PrivacyTweak{
          "widgets",
          "info",
          "Widgets y noticias",
          "Informativo: el panel de noticias y clima se actualiza en segundo plano, pero Windows no deja "
          "quitarlo desde fuera en todas las PCs. Apágalo a mano en Configuración › Personalización › Barra "
          "de tareas › Widgets.",
          "",
          {RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Dsh", "AllowNewsAndInterests", 0},
           RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Feeds", "EnableFeeds", 0},
           RegSetting{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", "TaskbarDa",
                      0}}},
      PrivacyTweak{"copilot",
                   "safe",
                   "Copilot de Windows",
                   "Desactiva el asistente integrado en la barra de tareas.",
                   "",
                   {RegSetting{"HKCU", "Software\\Policies\\Microsoft\\Windows\\WindowsCopilot",
                               "TurnOffWindowsCopilot", 1}}},
      PrivacyTweak{"edgebg",
                   "safe",
                   "Edge en segundo plano",
                   "Evita que Edge se quede abierto (y precargado al iniciar) aunque lo cierres.",
                   "",
                   {RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Edge", "StartupBoostEnabled", 0},
                    RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Edge", "BackgroundModeEnabled", 0}}},
      PrivacyTweak{
          "dosvc",
          "safe",
          "Compartir actualizaciones con otros equipos por Internet",
          "Windows deja de usar tu subida para enviar actualizaciones a otras PCs (importa si transmites).",
          "",
          {RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization",
                      "DODownloadMode", 0}}},
      PrivacyTweak{
          "wer",
          "safe",
          "Informe de errores de Windows",
          "No genera ni envía reportes cuando una app se cierra.",
          "",
          {RegSetting{"HKLM", "SOFTWARE\\Microsoft\\Windows\\Windows Error Reporting", "Disabled", 1}}},
      PrivacyTweak{"inking",
                   "safe",
                   "Personalización de escritura y entrada",
                   "Windows deja de recopilar lo que escribes para «mejorar» el teclado.",
                   "",
                   {RegSetting{"HKCU", "Software\\Microsoft\\InputPersonalization",
                               "RestrictImplicitTextCollection", 1},
                    RegSetting{"HKCU", "Software\\Microsoft\\InputPersonalization",
                               "RestrictImplicitInkCollection", 1}}},
      PrivacyTweak{"bgapps",
                   "moderate",
                   "Apps de la Store en segundo plano",
                   "Las apps de la Microsoft Store no se ejecutan cerradas. Las que usan notificaciones "
                   "(WhatsApp de la Store, Correo…) solo avisan mientras están abiertas.",
                   "storeapps",
                   {RegSetting{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\AppPrivacy",
                               "LetAppsRunInBackground", 2}}},
  };
  return tweaks;
}

// Searches by exact key and returns a pointer into the static list, which the caller must not free
// and may keep. The key is the bare one, such as adid; callers that hold an item id have to cut
// off the part up to the colon first.
const PrivacyTweak* find_privacy_tweak(std::string_view key) {
  for (const PrivacyTweak& tweak : privacy_tweaks()) {
    if (tweak.key == key) return &tweak;
  }
  // An unknown key is a normal result and not an error here: apply_privacy turns it into a
  // failure, and hold_backup then records nothing.
  return nullptr;
}

// Fields in order: key, title, level, paths and description. A path can name a folder, a single
// file such as MEMORY.DMP, or a mask such as *.cab, so code that cleans a row has to handle the
// three forms and expand the environment variables first. The recycle row has no path, because the
// Recycle Bin is emptied through Windows and not as one folder; an empty list there does not mean
// that nothing is to be done. It is also the one row with level moderate, since it removes files
// the user may still want.
const std::vector<CleanRow>& clean_rows() {
  // Built once on the first call, like the privacy tweaks. In the docache row the three adjacent
  // literals join into one path; a comma between them would turn it into three separate paths, the
  // first being the Windows folder itself. The wer key also exists among the privacy tweaks, but
  // the two lists are searched separately and the rows have nothing in common beyond the subject.
  static const std::vector<CleanRow> rows{
      CleanRow{"tmp_user",
               "Temporales de tu usuario",
               "safe",
               {"%TEMP%"},
               "Archivos que las apps dejan al instalar o actualizar."},
      CleanRow{"tmp_win",
               "Temporales de Windows",
               "safe",
               {"%SystemRoot%\\Temp"},
               "Temporales del sistema y de instaladores."},
      CleanRow{"dumps",
               "Volcados de memoria por cierres",
               "safe",
               {"%LOCALAPPDATA%\\CrashDumps", "%SystemRoot%\\Minidump", "%SystemRoot%\\MEMORY.DMP"},
               "Copias de memoria de cuando una app o Windows se cerró de golpe. Solo sirven para depurar."},
      CleanRow{
          "wer",
          "Informes de errores guardados",
          "safe",
          {"%ProgramData%\\Microsoft\\Windows\\WER\\ReportArchive",
           "%ProgramData%\\Microsoft\\Windows\\WER\\ReportQueue", "%LOCALAPPDATA%\\Microsoft\\Windows\\WER"},
          "Reportes de cierres ya enviados o pendientes."},
      CleanRow{"wucache",
               "Descargas de Windows Update ya instaladas",
               "safe",
               {"%SystemRoot%\\SoftwareDistribution\\Download"},
               "Instaladores de actualizaciones que ya se aplicaron. Se detiene Windows Update un momento "
               "para borrarlos."},
      CleanRow{"docache",
               "Caché de optimización de distribución",
               "safe",
               {"%SystemRoot%"
                "\\ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization"
                "\\Cache"},
               "Copias de actualizaciones guardadas para compartir con otros equipos."},
      CleanRow{"logs",
               "Registros de instalación antiguos",
               "safe",
               {"%SystemRoot%\\Logs\\CBS\\*.cab", "%SystemRoot%\\Panther\\*.log"},
               "Historial de instalaciones de Windows."},
      CleanRow{"recycle",
               "Papelera de reciclaje",
               "moderate",
               {},
               "Borra definitivamente lo que hay en la Papelera."},
  };
  return rows;
}

// Tells whether a name is in the curated Windows table; false says nothing about whether such a
// service exists on the PC. wuauserv gives false here and true in is_pause_service, Fax gives the
// reverse, and WSearch is true in both.
bool is_windows_service(std::string_view name) { return has_name(kWindowsServices, name); }
bool is_pause_service(std::string_view name) { return has_name(kPauseServices, name); }

// Returns the judgement of the first rule whose expression occurs anywhere in the text, so the
// result depends on how much the caller passes: a program's path can match a word that its name
// alone does not hold. An empty text matches none of the rules and gets the unknown judgement.
StartupJudgement judge_startup_entry(std::string_view text) {
  // Compiling the expressions is costly next to a search, so it happens once, on the first call.
  // The static is initialized by the lambda as a whole, so another thread sees either no list yet,
  // and waits, or the finished one.
  static const std::vector<base::Pattern> patterns = [] {
    std::vector<base::Pattern> compiled;
    // Adds one pattern per rule in table order, which the loop below needs: pattern i has to
    // belong to rule i, or an entry would receive the judgement of another rule.
    for (const StartupRule& rule : kStartupRules) compiled.emplace_back(rule.expression);
    return compiled;
  }();
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    // Returning at once is what gives earlier rules priority. The judgement is copied out, and its
    // texts are views of literals, so the caller may keep it.
    if (patterns[i].found_in(text)) return kStartupRules[i].judgement;
  }
  return kUnknownStartup;
}

// This accessor and the two below compile their expression on first use and return the same const
// object from then on, so callers can use them in a loop over the services without compiling
// again.
const base::Pattern& per_user_service_pattern() {
  static const base::Pattern pattern(kPerUserService);
  return pattern;
}
// Because the expression is anchored at both ends, it has to be given the bare service name; with
// a display name or a path added to the text it would no longer match.
const base::Pattern& updater_service_pattern() {
  static const base::Pattern pattern(kUpdaterServices);
  return pattern;
}
// Unlike the updater pattern this one is not anchored: a word such as audio, vpn or backup
// excludes a service wherever it occurs in the text. Some services in the tables above match it as
// well, for instance those with intel in their name, so code that tests this pattern before
// looking a name up in the tables would class them as excluded.
const base::Pattern& excluded_service_pattern() {
  static const base::Pattern pattern(kExcludedServices);
  return pattern;
}

}  // namespace vq::tweaks
