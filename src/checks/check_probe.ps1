# The facts of the system analysis, gathered in one run and printed as one compact JSON object.
$ErrorActionPreference='SilentlyContinue'
$o=[ordered]@{}
try { $o.secureboot=[bool](Confirm-SecureBootUEFI -ErrorAction Stop) } catch { $o.secureboot='unsupported' }
$t=Get-CimInstance -Namespace root/cimv2/Security/MicrosoftTpm -ClassName Win32_Tpm | Select-Object -First 1
$o.tpm=if($t){[ordered]@{IsEnabled_InitialValue=$t.IsEnabled_InitialValue;IsActivated_InitialValue=$t.IsActivated_InitialValue;SpecVersion=$t.SpecVersion}}else{$null}
$g=Get-CimInstance -Namespace root/Microsoft/Windows/DeviceGuard -ClassName Win32_DeviceGuard | Select-Object -First 1
$o.devguard=if($g){[ordered]@{VirtualizationBasedSecurityStatus=$g.VirtualizationBasedSecurityStatus;Running=@($g.SecurityServicesRunning)}}else{$null}
$o.mem=@(Get-CimInstance Win32_PhysicalMemory | ForEach-Object {[ordered]@{Capacity=$_.Capacity;Speed=$_.Speed;ConfiguredClockSpeed=$_.ConfiguredClockSpeed;SMBIOSMemoryType=$_.SMBIOSMemoryType;DeviceLocator=$_.DeviceLocator;Manufacturer=$_.Manufacturer;PartNumber=$_.PartNumber}})
$c=Get-CimInstance Win32_ComputerSystem | Select-Object -First 1
$o.cs=if($c){[ordered]@{AutomaticManagedPagefile=$c.AutomaticManagedPagefile;TotalPhysicalMemory=$c.TotalPhysicalMemory;HypervisorPresent=$c.HypervisorPresent}}else{$null}
$o.pf=@(Get-CimInstance Win32_PageFileUsage | ForEach-Object {[ordered]@{Name=$_.Name;AllocatedBaseSize=$_.AllocatedBaseSize}})
$b=Get-CimInstance Win32_BaseBoard | Select-Object -First 1
$o.board=if($b){[ordered]@{Manufacturer=$b.Manufacturer;Product=$b.Product;Version=$b.Version}}else{$null}
$i=Get-CimInstance Win32_BIOS | Select-Object -First 1
$o.bios=if($i){[ordered]@{Manufacturer=$i.Manufacturer;SMBIOSBIOSVersion=$i.SMBIOSBIOSVersion;Date=if($i.ReleaseDate){$i.ReleaseDate.ToString('yyyy-MM-dd')}else{$null}}}else{$null}
try { $sp=Get-Partition -DriveLetter $env:SystemDrive.Substring(0,1) -ErrorAction Stop; $o.sysstyle=[string](Get-Disk -Number $sp.DiskNumber -ErrorAction Stop).PartitionStyle } catch {}
$p=Get-CimInstance Win32_Processor | Select-Object -First 1
$o.cpu=if($p){[ordered]@{Name=$p.Name;NumberOfCores=$p.NumberOfCores;NumberOfLogicalProcessors=$p.NumberOfLogicalProcessors;MaxClockSpeed=$p.MaxClockSpeed}}else{$null}
$w=Get-CimInstance Win32_OperatingSystem | Select-Object -First 1
$o.os=if($w){[ordered]@{Caption=$w.Caption;BuildNumber=$w.BuildNumber;Version=$w.Version}}else{$null}
$o.gpus=@(Get-CimInstance Win32_VideoController | ForEach-Object {[ordered]@{Name=$_.Name;DriverVersion=$_.DriverVersion;DriverDate=if($_.DriverDate){$_.DriverDate.ToString('yyyy-MM-dd')}else{$null}}})
$o.vram=@(Get-ItemProperty 'HKLM:\SYSTEM\ControlSet001\Control\Class\{4d36e968-e325-11ce-bfc1-08002be10318}\0*' | Where-Object { $null -ne $_.'HardwareInformation.qwMemorySize' } | ForEach-Object {[ordered]@{DriverDesc=$_.DriverDesc;Mem=[int64]$_.'HardwareInformation.qwMemorySize'}})
$r=Get-NetRoute -DestinationPrefix '0.0.0.0/0' | Sort-Object { $_.RouteMetric + (Get-NetIPInterface -InterfaceIndex $_.ifIndex -AddressFamily IPv4).InterfaceMetric } | Select-Object -First 1
if($r){$a=Get-NetAdapter -InterfaceIndex $r.ifIndex;$o.net=[ordered]@{Name=[string]$a.Name;Desc=[string]$a.InterfaceDescription;Media=[string]$a.PhysicalMediaType;Ndis=[string]$a.NdisPhysicalMedium;Speed=[string]$a.LinkSpeed;Gateway=[string]$r.NextHop}}
$disks=New-Object System.Collections.ArrayList
foreach ($L in $letters) {
  $part=Get-Partition -DriveLetter $L | Select-Object -First 1
  if($part){$d=Get-PhysicalDisk | Where-Object { $_.DeviceId -eq [string]$part.DiskNumber } | Select-Object -First 1
    if($d){[void]$disks.Add([ordered]@{Letter=$L;Media=[string]$d.MediaType;Bus=[string]$d.BusType;Model=[string]$d.FriendlyName})}}
}
$o.disks=@($disks)
__PCI__
$o | ConvertTo-Json -Depth 5 -Compress
