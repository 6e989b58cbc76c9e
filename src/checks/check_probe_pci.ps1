try { $o.smbios=[Convert]::ToBase64String((Get-CimInstance -Namespace root/wmi -ClassName MSSmBios_RawSMBiosTables -ErrorAction Stop | Select-Object -First 1).SMBiosData) } catch {}
# A Radeon or Arc card carries a PCIe bridge of its own: the link with the slot is the bridge's, so the
# walk goes up from the graphics chip while the parent is a PCI device.
$links=New-Object System.Collections.ArrayList
foreach($dev in @(Get-PnpDevice -Class Display -PresentOnly | Where-Object { $_.InstanceId -like 'PCI\*' })){
  $chain=New-Object System.Collections.ArrayList
  $id=$dev.InstanceId
  while($id -and $id -like 'PCI\*' -and $chain.Count -lt 4){
    $v=@{}
    foreach($k in 'DEVPKEY_PciDevice_CurrentLinkWidth','DEVPKEY_PciDevice_MaxLinkWidth','DEVPKEY_PciDevice_CurrentLinkSpeed','DEVPKEY_PciDevice_MaxLinkSpeed','DEVPKEY_Device_LocationInfo','DEVPKEY_Device_Parent'){$v[$k]=(Get-PnpDeviceProperty -InstanceId $id -KeyName $k).Data}
    [void]$chain.Add([ordered]@{Id=$id;Cur=$v['DEVPKEY_PciDevice_CurrentLinkWidth'];Max=$v['DEVPKEY_PciDevice_MaxLinkWidth'];CurSpd=$v['DEVPKEY_PciDevice_CurrentLinkSpeed'];MaxSpd=$v['DEVPKEY_PciDevice_MaxLinkSpeed'];Loc=$v['DEVPKEY_Device_LocationInfo']})
    $id=$v['DEVPKEY_Device_Parent']
  }
  [void]$links.Add([ordered]@{Name=$dev.FriendlyName;Chain=@($chain)})
}
$o.gpulink=@($links)
