# The PCI section of the system checks' probe. It adds to the probe's result dictionary $r:
#   smbios   the Base64 text of the raw SMBIOS table (absent when WMI does not give it)
#   gpulink  one {Name, Chain} per present display adapter on PCI; Chain holds the card and up to three
#            PCI devices above it, each {Id, Cur, Max, CurSpd, MaxSpd, Loc}
try {
  $vqRaw = Get-CimInstance -Namespace root/wmi -ClassName MSSmBios_RawSMBiosTables -ErrorAction Stop |
    Select-Object -First 1
  if ($vqRaw -and $vqRaw.SMBiosData) { $r['smbios'] = [Convert]::ToBase64String([byte[]]$vqRaw.SMBiosData) }
} catch {}
$vqPciKeys = @('DEVPKEY_PciDevice_CurrentLinkWidth', 'DEVPKEY_PciDevice_MaxLinkWidth',
  'DEVPKEY_PciDevice_CurrentLinkSpeed', 'DEVPKEY_PciDevice_MaxLinkSpeed', 'DEVPKEY_Device_LocationInfo',
  'DEVPKEY_Device_Parent')
$vqLinks = @()
$vqCards = @(Get-PnpDevice -Class Display -PresentOnly -ErrorAction SilentlyContinue |
  Where-Object { $_.InstanceId -like 'PCI\*' })
foreach ($vqCard in $vqCards) {
  try {
    $vqChain = @()
    $vqId = [string]$vqCard.InstanceId
    while ($vqId -like 'PCI\*' -and $vqChain.Count -lt 4) {
      $vqProps = @{}
      Get-PnpDeviceProperty -InstanceId $vqId -KeyName $vqPciKeys -ErrorAction Stop |
        ForEach-Object { $vqProps[$_.KeyName] = $_.Data }
      $vqChain += [ordered]@{
        Id = $vqId
        Cur = $vqProps['DEVPKEY_PciDevice_CurrentLinkWidth']
        Max = $vqProps['DEVPKEY_PciDevice_MaxLinkWidth']
        CurSpd = $vqProps['DEVPKEY_PciDevice_CurrentLinkSpeed']
        MaxSpd = $vqProps['DEVPKEY_PciDevice_MaxLinkSpeed']
        Loc = [string]$vqProps['DEVPKEY_Device_LocationInfo']
      }
      $vqId = [string]$vqProps['DEVPKEY_Device_Parent']
    }
    $vqLinks += [ordered]@{ Name = [string]$vqCard.FriendlyName; Chain = $vqChain }
  } catch {}
}
$r['gpulink'] = $vqLinks
