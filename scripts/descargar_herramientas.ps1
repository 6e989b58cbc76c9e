# The installer script of VQ Control, installed beside the program in its `scripts` folder.
#   (no switch)       fetches PresentMon and LibreHardwareMonitor from their official releases into the
#                     program's `tools` folder, then makes the shortcuts
#   -Accesos          only the shortcuts: refreshes them to the current icon, and makes the missing ones
#   -SoloExistentes   with -Accesos: only shortcuts that exist already; none is made
# A download is put in place only once it is shown to be the one its maker released: the SHA-256 that
# the release publishes for it, or else a valid Authenticode signature. One that cannot be shown to be
# is refused, and the tool it would replace stays as it was.
# Saved with a byte-order mark: Windows PowerShell reads a script without one in the ANSI code page.
param(
  [switch]$Accesos,
  [switch]$SoloExistentes
)
$ErrorActionPreference = 'Stop'
$ProgressPreference = 'SilentlyContinue'

$programDir = Split-Path -Parent $PSScriptRoot
$toolsDir = Join-Path $programDir 'tools'
$shortcutName = 'VQ Control.lnk'

# Where each tool's maker publishes its releases, and which file of a release is the one we use.
$tools = @(
  [pscustomobject]@{
    Name    = 'PresentMon'
    Release = 'https://api.github.com/repos/GameTechDev/PresentMon/releases/latest'
    Pattern = '^PresentMon-[0-9.]+-x64\.exe$'
    Target  = 'PresentMon.exe'
  },
  [pscustomobject]@{
    Name    = 'LibreHardwareMonitor'
    Release = 'https://api.github.com/repos/LibreHardwareMonitor/LibreHardwareMonitor/releases/latest'
    Pattern = '^LibreHardwareMonitor.*\.zip$'
    Target  = 'LibreHardwareMonitor'
  }
)

# The file of `release` that `pattern` names; the build for .NET Framework first, which every Windows
# 10 and 11 already has.
function Select-ReleaseAsset($release, [string]$pattern) {
  $assets = @($release.assets | Where-Object { $_.name -match $pattern })
  $framework = @($assets | Where-Object { $_.name -match 'net4' })
  if ($framework.Count -gt 0) { return $framework[0] }
  if ($assets.Count -gt 0) { return $assets[0] }
  return $null
}

# The SHA-256 the release publishes for `asset` ("sha256:" and 64 hexadecimal digits), in lower case;
# $null when it publishes none.
function Get-PublishedSha256($asset) {
  $digest = [string]$asset.digest
  if ($digest -match '^sha256:([0-9a-fA-F]{64})$') { return $Matches[1].ToLowerInvariant() }
  return $null
}

function Get-FileSha256([string]$file) {
  return (Get-FileHash -LiteralPath $file -Algorithm SHA256).Hash.ToLowerInvariant()
}

# Whether `file` carries an Authenticode signature that Windows holds valid.
function Test-ValidSignature([string]$file) {
  if (-not (Get-Command Get-AuthenticodeSignature -ErrorAction SilentlyContinue)) { return $false }
  try {
    return (Get-AuthenticodeSignature -LiteralPath $file).Status -eq 'Valid'
  } catch {
    return $false
  }
}

# Whether the downloaded `file` is the one `asset` of the release stands for: {Ok, Why}. A published
# digest decides alone, so a signed file that differs from it is refused too.
function Test-Download([string]$file, $asset) {
  $published = Get-PublishedSha256 $asset
  if ($published) {
    $actual = Get-FileSha256 $file
    if ($actual -eq $published) { return [pscustomobject]@{ Ok = $true; Why = 'SHA-256 publicado' } }
    return [pscustomobject]@{
      Ok  = $false
      Why = "el archivo descargado no coincide con el SHA-256 que publica su versión ($actual en vez de $published)"
    }
  }
  if (Test-ValidSignature $file) { return [pscustomobject]@{ Ok = $true; Why = 'firma Authenticode válida' } }
  return [pscustomobject]@{
    Ok  = $false
    Why = 'no se pudo comprobar: su versión no publica un SHA-256 y el archivo no trae una firma Authenticode válida'
  }
}

function Save-Download([string]$url, [string]$file) {
  Invoke-WebRequest -Uri $url -OutFile $file -UseBasicParsing -Headers @{ 'User-Agent' = 'VQControl (instalador)' }
}

# Moves the checked `download` into `toolsDir` as `tool`.Target: the file itself, or the content of a
# ZIP archive as a folder. What was there before goes only once the new one is complete.
function Install-CheckedDownload($tool, [string]$download, [string]$toolsDir) {
  $target = Join-Path $toolsDir $tool.Target
  $staging = "$target.nuevo"
  if (Test-Path -LiteralPath $staging) { Remove-Item -LiteralPath $staging -Recurse -Force }
  if ($download.EndsWith('.zip')) {
    Expand-Archive -LiteralPath $download -DestinationPath $staging -Force
  } else {
    Copy-Item -LiteralPath $download -Destination $staging -Force
  }
  if (Test-Path -LiteralPath $target) { Remove-Item -LiteralPath $target -Recurse -Force }
  Move-Item -LiteralPath $staging -Destination $target
}

# Fetches one tool's latest release from `releaseUrl` into `toolsDir`: {Ok, Message}.
function Install-Tool($tool, [string]$releaseUrl, [string]$toolsDir) {
  $work = Join-Path ([IO.Path]::GetTempPath()) ("vqcontrol_" + [guid]::NewGuid().ToString('N'))
  New-Item -ItemType Directory -Path $work -Force | Out-Null
  try {
    $release = Invoke-RestMethod -Uri $releaseUrl -UseBasicParsing -Headers @{ 'User-Agent' = 'VQControl (instalador)' }
    $asset = Select-ReleaseAsset $release $tool.Pattern
    if (-not $asset) {
      return [pscustomobject]@{ Ok = $false; Message = "$($tool.Name): su versión $($release.tag_name) no trae el archivo esperado" }
    }
    $download = Join-Path $work $asset.name
    Save-Download $asset.browser_download_url $download
    $check = Test-Download $download $asset
    if (-not $check.Ok) {
      return [pscustomobject]@{ Ok = $false; Message = "$($tool.Name): no se instaló $($asset.name): $($check.Why)" }
    }
    New-Item -ItemType Directory -Path $toolsDir -Force | Out-Null
    Install-CheckedDownload $tool $download $toolsDir
    return [pscustomobject]@{ Ok = $true; Message = "$($tool.Name) $($release.tag_name) instalado ($($check.Why))" }
  } catch {
    return [pscustomobject]@{ Ok = $false; Message = "$($tool.Name): no se pudo descargar: $($_.Exception.Message)" }
  } finally {
    Remove-Item -LiteralPath $work -Recurse -Force -ErrorAction SilentlyContinue
  }
}

# The folders that may hold the program's shortcuts, the user's and everyone's.
function Get-ShortcutFolders {
  @(
    [Environment]::GetFolderPath('Desktop'),
    [Environment]::GetFolderPath('CommonDesktopDirectory'),
    [Environment]::GetFolderPath('Programs'),
    [Environment]::GetFolderPath('CommonPrograms')
  ) | Where-Object { $_ -and (Test-Path -LiteralPath $_) }
}

# Points every shortcut to the program at the current icon; unless `onlyExisting`, makes the user's
# desktop and Start menu shortcuts when they are missing.
function Update-Shortcuts([bool]$onlyExisting) {
  $exe = Join-Path $programDir 'vqcontrol.exe'
  $icon = Join-Path $programDir 'ui\img\vqcontrol_v2.ico'
  $shell = New-Object -ComObject WScript.Shell
  foreach ($folder in Get-ShortcutFolders) {
    Get-ChildItem -LiteralPath $folder -Filter '*.lnk' -Recurse -ErrorAction SilentlyContinue | ForEach-Object {
      $link = $shell.CreateShortcut($_.FullName)
      if ($link.TargetPath -and ($link.TargetPath -ieq $exe)) {
        $link.IconLocation = "$icon,0"
        $link.Save()
      }
    }
  }
  if ($onlyExisting) { return }
  foreach ($folder in @([Environment]::GetFolderPath('Desktop'), [Environment]::GetFolderPath('Programs'))) {
    if (-not $folder) { continue }
    $path = Join-Path $folder $shortcutName
    if (Test-Path -LiteralPath $path) { continue }
    $link = $shell.CreateShortcut($path)
    $link.TargetPath = $exe
    $link.WorkingDirectory = $programDir
    $link.IconLocation = "$icon,0"
    $link.Save()
  }
}

function Invoke-Installer {
  if ($Accesos) {
    try { Update-Shortcuts $SoloExistentes.IsPresent } catch { exit 1 }
    exit 0
  }
  # The releases are served over TLS 1.2, which Windows PowerShell 5.1 does not offer by default.
  [Net.ServicePointManager]::SecurityProtocol = [Net.ServicePointManager]::SecurityProtocol -bor [Net.SecurityProtocolType]::Tls12
  $failed = $false
  foreach ($tool in $tools) {
    Write-Host "Descargando $($tool.Name)…"
    $outcome = Install-Tool $tool $tool.Release $toolsDir
    if ($outcome.Ok) {
      Write-Host "  $($outcome.Message)"
    } else {
      Write-Host "  $($outcome.Message)" -ForegroundColor Yellow
      $failed = $true
    }
  }
  try {
    Update-Shortcuts $false
    Write-Host 'Accesos directos listos en el escritorio y el menú Inicio.'
  } catch {
    Write-Host "No se pudieron crear los accesos directos: $($_.Exception.Message)" -ForegroundColor Yellow
    $failed = $true
  }
  if ($failed) { exit 1 }
  exit 0
}

# Read with a dot, the file only defines its functions: the checks can then be run on their own.
if ($MyInvocation.InvocationName -ne '.') { Invoke-Installer }
