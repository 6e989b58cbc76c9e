# The machine profile's facts, for Windows PowerShell 5.1. Every query may fail on some PC: a failure
# leaves its fields empty and the script goes on. Prints one compact JSON object.
$ErrorActionPreference = 'SilentlyContinue'

function Text($value) {
  if ($null -eq $value) { return '' }
  return [string]$value
}

function Int64($value) {
  if ($null -eq $value) { return [int64]0 }
  try { return [int64]$value } catch { return [int64]0 }
}

function DateText($value, $format) {
  if ($null -eq $value) { return $null }
  try { return ([datetime]$value).ToString($format) } catch { return $null }
}

function HasLetter($value) {
  return ($null -ne $value) -and ([string]$value).Trim([char]0).Trim() -ne ''
}

$facts = [ordered]@{}

$processor = Get-CimInstance -ClassName Win32_Processor | Select-Object -First 1
$facts.cpu = [ordered]@{
  Name    = Text $processor.Name
  Cores   = $processor.NumberOfCores
  Threads = $processor.NumberOfLogicalProcessors
  MaxMHz  = $processor.MaxClockSpeed
  L2      = $processor.L2CacheSize
  L3      = $processor.L3CacheSize
  Socket  = Text $processor.SocketDesignation
  Maker   = Text $processor.Manufacturer
}

$facts.gpus = @(Get-CimInstance -ClassName Win32_VideoController | ForEach-Object {
  [ordered]@{
    Name   = Text $_.Name
    Driver = Text $_.DriverVersion
    Date   = DateText $_.DriverDate 'yyyy-MM-dd'
  }
})

$adapterClass = 'HKLM:\SYSTEM\ControlSet001\Control\Class\{4d36e968-e325-11ce-bfc1-08002be10318}\0*'
$facts.vram = @(Get-ItemProperty -Path $adapterClass | Where-Object {
  $_.'HardwareInformation.qwMemorySize'
} | ForEach-Object {
  [ordered]@{
    D = Text $_.DriverDesc
    M = Int64 $_.'HardwareInformation.qwMemorySize'
  }
})

$facts.mem = @(Get-CimInstance -ClassName Win32_PhysicalMemory | ForEach-Object {
  [ordered]@{
    Slot  = Text $_.DeviceLocator
    Cap   = Int64 $_.Capacity
    Speed = $_.Speed
    Cfg   = $_.ConfiguredClockSpeed
    Maker = (Text $_.Manufacturer).Trim()
    Part  = (Text $_.PartNumber).Trim()
    Type  = $_.SMBIOSMemoryType
    Volt  = $_.ConfiguredVoltage
  }
})

$memoryArrays = @(Get-CimInstance -ClassName Win32_PhysicalMemoryArray)
if ($memoryArrays.Count -gt 0) {
  $facts.slots = ($memoryArrays | Measure-Object -Property MemoryDevices -Sum).Sum
} else {
  $facts.slots = $null
}

$baseBoard = Get-CimInstance -ClassName Win32_BaseBoard | Select-Object -First 1
$bios = Get-CimInstance -ClassName Win32_BIOS | Select-Object -First 1
$facts.board = [ordered]@{
  Maker     = Text $baseBoard.Manufacturer
  Product   = Text $baseBoard.Product
  Bios      = Text $bios.SMBIOSBIOSVersion
  BiosDate  = DateText $bios.ReleaseDate 'yyyy-MM-dd'
  BiosMaker = Text $bios.Manufacturer
  BoardVer  = Text $baseBoard.Version
}

$tpm = Get-CimInstance -Namespace 'root/cimv2/Security/MicrosoftTpm' -ClassName Win32_Tpm | Select-Object -First 1
$facts.tpm = [ordered]@{
  Spec = Text $tpm.SpecVersion
  On   = $tpm.IsEnabled_InitialValue
}

$computer = Get-CimInstance -ClassName Win32_ComputerSystem | Select-Object -First 1
$facts.virt = [ordered]@{
  Fw = $processor.VirtualizationFirmwareEnabled
  Hv = $computer.HypervisorPresent
}

$system = Get-CimInstance -ClassName Win32_OperatingSystem | Select-Object -First 1
$currentVersion = Get-ItemProperty -Path 'HKLM:\SOFTWARE\Microsoft\Windows NT\CurrentVersion'
$facts.os = [ordered]@{
  Caption = Text $system.Caption
  Version = Text $system.Version
  Build   = Text $system.BuildNumber
  Display = Text $currentVersion.DisplayVersion
  Boot    = DateText $system.LastBootUpTime 'yyyy-MM-dd HH:mm'
  PC      = Text $computer.Name
  Model   = Text $computer.Model
  Maker   = Text $computer.Manufacturer
  Ram     = Int64 $computer.TotalPhysicalMemory
}

$facts.disks = @(Get-PhysicalDisk | ForEach-Object {
  $disk = $_
  $counters = $disk | Get-StorageReliabilityCounter
  $letters = @(Get-Partition -DiskNumber ([uint32]$disk.DeviceId) | Where-Object {
    HasLetter $_.DriveLetter
  } | ForEach-Object { [string]$_.DriveLetter })
  [ordered]@{
    Id      = Text $disk.DeviceId
    Name    = Text $disk.FriendlyName
    Media   = Text $disk.MediaType
    Bus     = Text $disk.BusType
    Size    = Int64 $disk.Size
    Health  = Text $disk.HealthStatus
    Fw      = Text $disk.FirmwareVersion
    Temp    = if ($counters) { $counters.Temperature } else { $null }
    Wear    = if ($counters) { $counters.Wear } else { $null }
    Hours   = if ($counters) { $counters.PowerOnHours } else { $null }
    Letters = $letters
  }
})

$facts.vols = @(Get-Volume | Where-Object { HasLetter $_.DriveLetter } | ForEach-Object {
  [ordered]@{
    L     = Text $_.DriveLetter
    Size  = Int64 $_.Size
    Free  = Int64 $_.SizeRemaining
    Label = Text $_.FileSystemLabel
    FS    = Text $_.FileSystem
    Type  = Text $_.DriveType
  }
})

$facts.net = @(Get-NetAdapter -Physical | Where-Object { $_.Status -eq 'Up' } | ForEach-Object {
  [ordered]@{
    Name  = Text $_.Name
    Desc  = Text $_.InterfaceDescription
    Speed = Text $_.LinkSpeed
    Ndis  = Text $_.NdisPhysicalMedium
    Media = Text $_.PhysicalMediaType
  }
})

ConvertTo-Json -InputObject $facts -Depth 5 -Compress
