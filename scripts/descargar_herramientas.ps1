# Installer helper of VQ Control, installed beside the program.
#   -Accesos          refresh the program's shortcuts to the current icon
#   -SoloExistentes   only shortcuts that exist already; none is created
param(
  [switch]$Accesos,
  [switch]$SoloExistentes
)
$ErrorActionPreference = 'SilentlyContinue'
$programDir = Split-Path -Parent $PSScriptRoot
$exe = Join-Path $programDir 'vqcontrol.exe'
$icon = Join-Path $programDir 'ui\img\vqcontrol_v2.ico'

if ($Accesos) {
  $shell = New-Object -ComObject WScript.Shell
  $folders = @(
    [Environment]::GetFolderPath('Desktop'),
    [Environment]::GetFolderPath('CommonDesktopDirectory'),
    [Environment]::GetFolderPath('Programs'),
    [Environment]::GetFolderPath('CommonPrograms')
  ) | Where-Object { $_ -and (Test-Path $_) }
  foreach ($folder in $folders) {
    Get-ChildItem -Path $folder -Filter '*.lnk' -Recurse | ForEach-Object {
      $link = $shell.CreateShortcut($_.FullName)
      if ($link.TargetPath -and ($link.TargetPath -ieq $exe)) {
        $link.IconLocation = "$icon,0"
        $link.Save()
      }
    }
  }
  if (-not $SoloExistentes) {
    $desktop = [Environment]::GetFolderPath('Desktop')
    $link = $shell.CreateShortcut((Join-Path $desktop 'VQ Control.lnk'))
    $link.TargetPath = $exe
    $link.WorkingDirectory = $programDir
    $link.IconLocation = "$icon,0"
    $link.Save()
  }
}
exit 0
