@echo off
rem Installs VQ Control from the unpacked folder: PresentMon and LibreHardwareMonitor from their official
rem releases into the tools folder, then the shortcuts on the desktop and in the Start menu.
chcp 65001 >nul
setlocal
cd /d "%~dp0"
if not exist "%~dp0vqcontrol.exe" (
  echo No encontré vqcontrol.exe en esta carpeta. Abre Instalar.bat desde la carpeta de VQ Control.
  pause
  exit /b 1
)
echo Instalando VQ Control en %~dp0
echo.
powershell -NoProfile -ExecutionPolicy Bypass -File "%~dp0scripts\descargar_herramientas.ps1"
if errorlevel 1 (
  echo.
  echo Algo no se pudo instalar: lee los mensajes de arriba. VQ Control funciona sin esas herramientas,
  echo pero sin PresentMon no mide los FPS y sin LibreHardwareMonitor no lee las temperaturas.
  echo Vuelve a abrir Instalar.bat para intentarlo otra vez.
) else (
  echo.
  echo Listo. Abre VQ Control desde el acceso directo del escritorio.
)
echo.
pause
endlocal
